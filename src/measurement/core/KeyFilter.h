#pragma once
// Key filters of the parameter fields. A filter gets the character code of a typed key
// and returns the code to insert: the key itself, a replacement, or 0 when the key is
// discarded.

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;

// Digits, Backspace and Enter.
int FilterZiffer(int key);
// Digits, "-", ".", Backspace and Enter; a "," is inserted as ".".
int FilterZahl(int key);
// The interval field: FilterZiffer and the decimal point ".".
int FilterInterval(int key);
