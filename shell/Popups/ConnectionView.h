#pragma once
// The check-internet dialog of the home screen. Fetching the remote configuration on close comes
// with the remote configuration; it opens and closes with the base scale pop and shrink.
#include "shell/Popup.h"

class ConnectionView : public Popup {};
