#pragma once
// Gathers the parameter summary from what the main window shows right now.

#include "output/core/ParameterText.h"

struct V;
class FrmMain;

ParameterInfo GatherParameterInfo(const V& v, const FrmMain& w);
