#pragma once
// The victory banner when the match clock runs out. Its animation and the hand-over to the results
// come with the results; it pops open and shrinks away with the base operations.
#include "shell/Popup.h"

class WinView : public Popup {};
