#pragma once
// The newer control layer has no initialisation call of its own: before main its start-up
// enters three one-time procedures, which the application runs in its phases. In the first
// phase "AppUIPreInitializers" (order 0) fills the registries, so that every control type is
// known before a skin is parsed; in the second "AppUIInitializers" (order 50) makes the
// application colour scene, which nothing of the first phase may ask for; at exit the shut-down
// procedure of the same name resets the control watcher, and only when the start-up list ran.

namespace Quillmark::AppUI {

// Enters the three procedures into the one-time lists; run once, before main, by this unit.
void registerStartup();

// The aux-value rule factories, then the control types, then the view types, then the skin
// checker's listener (each once per process), then the control watcher. Answers success.
bool runPreInitializers();
// The application colour scene over the platform theme. Answers success.
bool runInitializers();
// The control watcher drops its undo-manager adapter. Answers success.
bool runTerminators();

// Answers true; the framework's core hooks ask it first.
bool isAvailable();

} // namespace Quillmark::AppUI
