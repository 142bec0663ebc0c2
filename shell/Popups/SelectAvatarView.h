#pragma once
// The avatar chooser. Its flags come with the map screens; it opens and closes with the base
// scale pop and shrink.
#include "shell/Popup.h"

class SelectAvatarView : public Popup {};
