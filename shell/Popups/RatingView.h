#pragma once
// The rating offer after results. Its stars come with the small dialogs; it opens and closes with
// the base scale pop and shrink.
#include "shell/Popup.h"

class RatingView : public Popup {};
