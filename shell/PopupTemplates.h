#pragma once
// The dialog templates, built in code: the equivalent of the prefabs under "Popups/". Each one is a
// dialog component on its root, a full-screen mask and a panel (picture, title ribbon, close button
// and the dialog's content). Templates are built on first use under an inactive holder that
// survives scene changes, so they never run; the UI manager copies them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

class UIManager;

namespace PopupTemplates {

// Where the toast template lives among the templates.
inline constexpr const char* TOAST_PATH = "Popups/Toast";

// Every registered template path: the dialogs in the order the UI manager creates them, then the
// toast.
const std::vector<std::string>& Paths();

// The template at a resource path ("Popups/PauseView"), or null (logged) for an unknown path.
engine::GameObject* Load(std::string_view resourcePath);

// Scene parts of the UI manager, built under parent and hidden until shown.
engine::GameObject* BuildTextCombo(engine::GameObject* parent);
engine::GameObject* BuildTextEvent(engine::GameObject* parent);
// The arena results dialog: a scene object, not created from a template.
engine::GameObject* BuildEndGameView(engine::GameObject* parent);

// The 3-2-1 resume overlay (a ResumeBlock): a full-screen dim with a big countdown label, built
// under parent and inactive; showing it starts the countdown.
engine::GameObject* BuildResumeBlock(engine::GameObject* parent);

// The UI manager stretched over a canvas (or wherever parent is). It builds the scene parts it is
// not given, then every dialog.
UIManager* BuildUIManager(engine::GameObject* parent);

}  // namespace PopupTemplates
