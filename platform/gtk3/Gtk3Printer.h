#pragma once
// Printing on GTK: the print dialog and the page-setup dialog of the desktop's print system,
// run inside our loop; a print job hands the toolkit a draw device per page, one unit a printer
// dot, and puts each finished page on the job's Cairo surface. The page description comes from
// the page setup and the chosen printer's resolution (72 dots per inch without one).

#include "ui/platform/PlatformServices.h"

typedef struct _GtkPrintSettings GtkPrintSettings;
typedef struct _GtkPageSetup GtkPageSetup;

namespace Quillmark::UI::Platform::Gtk3 {

// The page description of a page of that size and margins (points) at that resolution.
PageInfo describePage(double paperWidth, double paperHeight, double left, double top, double right, double bottom,
                      bool landscape, double resolutionX, double resolutionY);

class Gtk3Printer : public IPrinter
{
public:
	Gtk3Printer();
	virtual ~Gtk3Printer();
	Gtk3Printer(const Gtk3Printer&) = delete;
	Gtk3Printer& operator=(const Gtk3Printer&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// Runs the print dialog; a page count below 1 also offers printing the selection. Null when
	// cancelled or when the job cannot be begun.
	IPrintJob* createPrintJob(int32 pageCount) override;
	tresult getPageInfo(PageInfo& page) override;
	tresult reserved3() override { return ResultNotImplemented; }
	tresult runPageSetup() override;
	tresult reserved5() override { return ResultOk; }
	tresult reserved6() override { return ResultOk; }

	// The settings and page setup every dialog starts from and leaves its choice in.
	GtkPrintSettings* getSettings() const { return settings; }
	GtkPageSetup* getPageSetup() const { return pageSetup; }

private:
	GtkPrintSettings* settings = nullptr;
	GtkPageSetup* pageSetup = nullptr;
	// The resolution of the printer chosen last; 0 until one was chosen.
	double printerResolutionX = 0;
	double printerResolutionY = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
