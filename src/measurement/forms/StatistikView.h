#pragma once
// The statistics labels of the page "Min-Max": lblMin, lblMax and lblDurchschnitt per channel.

class FrmMain;
struct V;

namespace StatistikView {

// The six labels show the empty text.
void leeren(FrmMain& w);

// ShowStatistik: MinWert, MaxWert and MittelWert of channel ch in "#0.0" with the regional
// decimal separator. Channels without labels (slot 2) show nothing.
void zeigen(FrmMain& w, const V& v, int ch);

}  // namespace StatistikView
