#pragma once
// Gives the keyboard focus to one chosen view the next time its window becomes the key window.
// The view's window is learned from the view's attach event; priming is one-shot. The primer
// holds neither view nor window: it forgets them when either goes, and deferred focus calls ask
// its weak guard whether it still exists.

#include "base/Types.h"
#include "core/WeakAddressRef.h"
#include "ui/context/ViewListeners.h"
#include "ui/context/WindowListeners.h"

namespace Quillmark {

class UView;
class UWindow;

namespace AppUI::Helpers {

class FocusPrimer : public UI::ViewAdapter<UI::IViewListener>,
                    public UI::WindowAdapter<UI::IWindowListener>,
                    public Core::WeakGuard
{
public:
	static FocusPrimer& instance();
	// Primes the view on the instance.
	static void prime(UView* view);

	FocusPrimer() = default;
	~FocusPrimer() override;
	FocusPrimer(const FocusPrimer&) = delete;
	FocusPrimer& operator=(const FocusPrimer&) = delete;

	// Null is ignored; the same view again changes nothing; another view replaces the first.
	void primeView(UView* view);
	// Forgets the primed view and its window.
	void clear();
	// Registers again as listener of the primed view.
	void listenAgain();

	void viewAttached(const UI::ViewEvent& event) override;
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;
	void windowBecomesKey(const UI::WindowEvent& event) override;
	void windowClosed(const UI::WindowEvent& event) override;
	void windowDestroyed(const UI::WindowEvent& event) override;

	UView* getView() const { return view; }
	UWindow* getWindow() const { return window; }

private:
	bool isPrimed(const UI::ViewEvent& event) const;
	void forgetWindow();
	void focusNow();

	UView* view = nullptr;
	// The view's id for view events, kept apart so that it still names a view being destroyed.
	uint64 viewId = 0;
	UWindow* window = nullptr;
};

} // namespace AppUI::Helpers
} // namespace Quillmark
