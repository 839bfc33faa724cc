#!/usr/bin/env python3
"""Man pages and bash completion of the command-line programs, made from their option
tables: each program prints its table with the hidden switch --option-table (see
src/base/core/CommandLine.h), so the pages list exactly the options it parses.

  generate.py man PROGRAM TABLE_LANG LANG PAGE.in [OPTIONS_TRANSLATION] VERSION DATE OUT
  generate.py completion PROGRAM OUT

A page in the table's own language takes the help texts as they are; a page in the other
language takes them from the translation file (one line per option: "option", the long
name, the value name and the text, tab-separated; "heading", the source text and its
translation). An option of the table missing there, or one the table no longer has, is an
error: the translation cannot fall behind the program.
"""
import re
import subprocess
import sys


def read_table(program):
    out = subprocess.run([program, "--option-table"], check=True, capture_output=True,
                         env={"QT_QPA_PLATFORM": "offscreen", "LANG": "C.UTF-8",
                              "PATH": "/usr/bin:/bin"}).stdout.decode("utf-8")
    rows = []
    for line in out.splitlines():
        kind, names, value, text, choices = line.split("\t")
        rows.append({"kind": kind, "names": names.split(",") if names else [], "value": value,
                     "text": text, "choices": choices.split("|") if choices else []})
    if not rows:
        sys.exit(f"{program}: empty option table")
    return rows


def long_name(row):
    return max(row["names"], key=len)


def translate(rows, path):
    options, headings = {}, {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "option" and len(fields) == 4:
                options[fields[1]] = (fields[2], fields[3])
            elif fields[0] == "heading" and len(fields) == 3:
                headings[fields[1]] = fields[2]
            else:
                sys.exit(f"{path}:{n}: expected option/NAME/VALUE/TEXT or heading/SOURCE/TEXT")
    faults = []
    result = []
    for row in rows:
        row = dict(row)
        if row["kind"] == "heading":
            if row["text"] not in headings:
                faults.append(f"heading \"{row['text']}\" not translated")
            row["text"] = headings.pop(row["text"], row["text"])
        else:
            name = long_name(row)
            if name not in options:
                faults.append(f"option --{name} not translated")
            else:
                value, text = options.pop(name)
                if bool(value) != bool(row["value"]):
                    faults.append(f"option --{name}: value name given for a switch or missing")
                row["value"], row["text"] = value, text
        result.append(row)
    faults += [f"option --{k} is no longer in the program" for k in options]
    faults += [f"heading \"{k}\" is no longer in the program" for k in headings]
    if faults:
        sys.exit(f"{path}: " + "; ".join(faults))
    return result


def roff_text(s):
    s = s.replace("\\", "\\e")
    # Options named in a text are typed with real minus signs.
    s = re.sub(r"(?<![\w-])(--?)(?=[A-Za-z])", lambda m: "\\-" * len(m.group(1)), s)
    return s


def roff_ascii(s):
    return "".join(c if ord(c) < 128 else f"\\[u{ord(c):04X}]" for c in s)


def option_lines(rows):
    lines = []
    for row in rows:
        if row["kind"] == "heading":
            lines.append(".SS " + roff_text(row["text"].rstrip(":")))
            continue
        names = ", ".join("\\fB" + ("\\-" if len(n) == 1 else "\\-\\-") + n + "\\fR"
                          for n in sorted(row["names"], key=len))
        if row["value"]:
            names += " \\fI" + roff_text(row["value"]) + "\\fR"
        lines += [".TP", names, roff_text(row["text"])]
    return "\n".join(lines)


def man(argv):
    program, table_lang, lang, page_in = argv[:4]
    rest = argv[4:]
    translation = rest.pop(0) if lang != table_lang else None
    version, date, out = rest
    rows = read_table(program)
    if translation:
        rows = translate(rows, translation)
    with open(page_in, encoding="utf-8") as f:
        page = f.read()
    if "@OPTIONS@" not in page:
        sys.exit(f"{page_in}: no @OPTIONS@")
    page = page.replace("@VERSION@", version).replace("@DATE@", date).replace("@OPTIONS@", option_lines(rows))
    with open(out, "w", encoding="ascii") as f:
        f.write(roff_ascii(page))


FILE_VALUES = {"DATEI", "FILE", "PATH"}
DIR_VALUES = {"ORDNER", "DIR"}
DEVICE_VALUES = {"GERÄT", "DEVICE"}
# Programs whose free argument is a series (its .HED or .DAT file).
SERIES = {"tkv", "tkv-record", "tkv-convert"}


def completion(argv):
    program, out = argv
    name = program.rsplit("/", 1)[-1]
    rows = [r for r in read_table(program) if r["kind"] == "option"]
    func = "_" + name.replace("-", "_")
    words = []
    cases = []
    for r in rows:
        spelled = ["-" + n if len(n) == 1 else "--" + n for n in r["names"]]
        words += ["--" + long_name(r)]
        if not r["value"]:
            continue
        pattern = "|".join(spelled)
        if r["choices"]:
            choices = "\\n".join(c.replace("'", "'\\''") for c in r["choices"])
            cases.append(f"        {pattern})\n            _tkv_choices $'{choices}'\n            return ;;")
        elif r["value"] in FILE_VALUES:
            cases.append(f"        {pattern})\n            _filedir\n            return ;;")
        elif r["value"] in DIR_VALUES:
            cases.append(f"        {pattern})\n            _filedir -d\n            return ;;")
        elif r["value"] in DEVICE_VALUES:
            cases.append(f"        {pattern})\n            COMPREPLY=($(compgen -G '/dev/tty[SAU]*' -- \"$cur\"))\n            return ;;")
        else:
            cases.append(f"        {pattern})\n            return ;;")
    free = "_filedir '@(HED|DAT|hed|dat)'" if name in SERIES else "_filedir"
    if name == "tkv-sim":
        free = ":"
    text = f"""# bash completion for {name}, made from its option table ({name} --option-table)
# by the build; edit the program's table, not this file.

# The choices of an option (one a line; they may hold blanks), quoted for the shell.
type _tkv_choices >/dev/null 2>&1 || _tkv_choices() {{
    local IFS=$'\\n' c
    COMPREPLY=()
    for c in $(compgen -W "$1" -- "$cur"); do
        COMPREPLY+=("$(printf '%q' "$c")")
    done
}}

{func}() {{
    local cur prev words cword
    _init_completion -s || return
    case $prev in
{chr(10).join(cases)}
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '{" ".join(words)}' -- "$cur"))
        return
    fi
    {free}
}}
complete -F {func} {name}
"""
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    {"man": man, "completion": completion}[sys.argv[1]](sys.argv[2:])
