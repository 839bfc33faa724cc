#pragma once
// The device link's port settings: installs ReadPortSettings, ApplyPortSettings and
// ShowGerTyp and connects the menu "Mess&gerät" / "&Auswählen...".

struct Context;
class FrmMain;

void installDevice(Context& ctx, FrmMain& w);
