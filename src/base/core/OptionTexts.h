#pragma once
// The option texts of each command-line program in its other language, for
// CommandLine::translate(). Built into the programs from tools/tkv-man/pages/<program>.<lang>.options,
// the files the man pages of that language are made from, so --help and the page say the same.

namespace OptionTexts {
extern const char tkvEnglish[];
extern const char tkvRecordEnglish[];
extern const char tkvConvertEnglish[];
extern const char tkvThumbnailEnglish[];
extern const char tkvSimGerman[];   // tkv-sim's own table is English
}  // namespace OptionTexts
