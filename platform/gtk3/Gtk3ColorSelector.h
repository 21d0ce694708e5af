#pragma once
// The colour chooser on GTK: one non-modal GtkColorChooserDialog with alpha per session; every
// colour the user takes is a pick, and closing the dialog ends the session. The system-colour
// numbers of the toolkit become the appearance scheme's style colours.

#include "ui/platform/PlatformServices.h"

typedef struct _GtkWidget GtkWidget;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Scheme;

class Gtk3ColorSelector : public IColorSelector
{
public:
	Gtk3ColorSelector() = default;
	virtual ~Gtk3ColorSelector();
	Gtk3ColorSelector(const Gtk3ColorSelector&) = delete;
	Gtk3ColorSelector& operator=(const Gtk3ColorSelector&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// A session already open is ended first. Transient for the modal window during modal phases.
	tresult open(IColorSelectorCallback* callback, uint32 initialArgb) override;
	// Ends the session when it is this callback's; another callback changes nothing.
	tresult close(IColorSelectorCallback* callback) override;

	// The dialog and the callback of the open session, or null.
	GtkWidget* getDialog() const { return dialog; }
	IColorSelectorCallback* currentCallback() const { return callback; }

	// A colour's channels (0 to 1) as 0xAARRGGBB, each truncated as picks are.
	static uint32 pickedColor(double red, double green, double blue, double alpha);

private:
	void endSession();

	IPtr<IColorSelectorCallback> callback;
	GtkWidget* dialog = nullptr;
};

// The colour of a system-colour number from the scheme's style colours, each channel rounded;
// the text colour for unknown numbers, opaque red when not even that is known.
uint32 systemColor(Gtk3Scheme& scheme, int32 number);

} // namespace Quillmark::UI::Platform::Gtk3
