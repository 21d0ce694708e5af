/*
 * Prints through GTK's Unix print dialogs and cairo. Gtk3Printer keeps the print settings and page
 * setup from one dialog to the next; createPrintJob() shows the print dialog, stores what was
 * chosen and wraps the resulting GTK job in a Gtk3PrintJob. The caller then draws between
 * beginPage() and endPage() into a bitmap in printer dots, which endPage() paints onto the job's
 * surface. Nothing is sent until the last reference to the print job goes: its destructor finishes
 * the surface and hands the job over.
 */
#include "platform/gtk3/Gtk3Printer.h"

#include "platform/flatcanvas/IFactory.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PrinterDetail {

// Runs the dialog inside our loop until it answers; its answer.
int runDialog(GtkWidget* dialog)
{
	int response = GTK_RESPONSE_NONE;
	bool answered = false;
	// A lambda passed as a C callback cannot capture, so the two locals travel through the user
	// data pointer.
	struct Answer
	{
		int* response;
		bool* answered;
	} answer{&response, &answered};
	const gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint given, gpointer data) {
		                                        auto* answer = static_cast<Answer*>(data);
		                                        *answer->response = given;
		                                        *answer->answered = true;
	                                        }),
	                                        &answer);
	// Without a factory there is no event handler to run the nested loop, so the main context is
	// turned by hand until the answer comes.
	Gtk3Factory* factory = Gtk3Factory::get();
	if(factory)
		factory->getGtk3EventHandler().modalStateChanged(nullptr, true);
	gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
	gtk_window_present(GTK_WINDOW(dialog));
	Gtk3Application::runModalForWindow(factory ? &factory->getGtk3EventHandler() : nullptr, dialog, [&] {
		if(factory)
			factory->getGtk3EventHandler().runNestedLoop([&] { return answered; });
		else
			while(!answered)
				g_main_context_iteration(nullptr, TRUE);
		// Not the answer: that is read from response, which the signal handler filled in.
		return 0;
	});
	// The handler points at locals of this function, so it must be gone before returning; the
	// dialog outlives this call.
	g_signal_handler_disconnect(dialog, handler);
	gtk_widget_hide(dialog);
	if(factory)
		factory->getGtk3EventHandler().modalStateChanged(nullptr, false);
	return response;
}

GtkWindow* dialogParent()
{
	// With no modal window in front the dialog simply gets no parent.
	Gtk3Window* modal = Gtk3Window::frontModalWindow();
	return modal ? modal->getNativeWindow() : nullptr;
}

class Gtk3PrintJob : public CountedPlatformObject<IPrintJob>
{
public:
	// Takes over the caller's reference to the job but adds its own to the surface, which belongs
	// to the GTK job.
	Gtk3PrintJob(GtkPrintJob* job, cairo_surface_t* surface, const PageInfo& page)
	: job(job), surface(cairo_surface_reference(surface)), page(page)
	{
	}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IPrintJob::iid || iid == FUnknown::iid)
			return answer(static_cast<IPrintJob*>(this), object);
		return refuse(object);
	}

	Graphics::IDrawDevice* beginPage() override
	{
		Gtk3Factory* factory = Gtk3Factory::get();
		Graphics::IFactory* graphics = factory ? factory->getGraphicsFactory() : nullptr;
		if(!surface || !graphics)
			return nullptr;
		// A page still open is finished first, so calling beginPage() twice in a row loses no
		// drawing.
		endDevice();
		// One bitmap pixel per printer dot, rounded up so that a fractional dot at the edge still
		// has a pixel.
		const double width = std::ceil(page.paperWidth), height = std::ceil(page.paperHeight);
		bitmap = owned(graphics->getBitmapService()->createBitmap(width, height));
		if(!bitmap)
			return nullptr;
		// The job keeps the device alive and hands out a plain pointer, which is good until the
		// page ends. If no device can be made the bitmap is dropped too, so both are set or
		// neither is.
		device = owned(graphics->createDrawDevice(bitmap));
		if(!device)
			bitmap = nullptr;
		return device;
	}

	tresult endPage() override
	{
		if(!device || !bitmap)
			return ResultFalse;
		// The device is released before the bitmap's pixels are read.
		device = nullptr;
		cairo_surface_t* pixels = surfaceFromBitmap(bitmap);
		bitmap = nullptr;
		if(!pixels)
			return ResultFalse;
		// The page was drawn in printer dots; the surface counts in points.
		cairo_t* context = cairo_create(surface);
		// At 300 dots per inch the factor is 72 / 300 = 0.24, so a page 2550 dots wide covers 612
		// points.
		cairo_scale(context, 72 / page.resolutionX, 72 / page.resolutionY);
		cairo_set_source_surface(context, pixels, 0, 0);
		cairo_paint(context);
		cairo_show_page(context);
		// Cairo keeps the first error in the context, so one check after the last call covers the
		// whole page; it must come before the context is destroyed.
		const bool drawn = cairo_status(context) == CAIRO_STATUS_SUCCESS;
		cairo_destroy(context);
		cairo_surface_destroy(pixels);
		pages++;
		return drawn ? ResultOk : ResultFalse;
	}

	tresult getPageRange(PageRange& range) override
	{
		range = PageRange();
		GtkPrintSettings* settings = gtk_print_job_get_settings(job);
		if(!settings)
			return ResultOk;
		const GtkPrintPages which = gtk_print_settings_get_print_pages(settings);
		range.selectionOnly = which == GTK_PRINT_PAGES_SELECTION;
		if(which == GTK_PRINT_PAGES_RANGES)
		{
			gint count = 0;
			GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &count);
			if(ranges && count > 0)
			{
				// GTK counts pages from 0 and both ends are included: a stored range of 2 to 6
				// gives first page 3 and a count of 5. Several ranges are reported as the span
				// from the first one's start to the last one's end.
				range.firstPage = ranges[0].start + 1;
				range.pageCount = ranges[count - 1].end - ranges[0].start + 1;
			}
			g_free(ranges);
		}
		return ResultOk;
	}

	int32 getPagesPrinted() const { return pages; }

private:
	~Gtk3PrintJob() override
	{
		// An open page is painted first, then the surface is finished, which writes out what cairo
		// still holds; GTK needs that done before the job is sent.
		endDevice();
		cairo_surface_finish(surface);
		cairo_surface_destroy(surface);
		// The job goes to the printer; ours waits for it a bounded while, never for ever.
		bool sent = false;
		gtk_print_job_send(
		    job, [](GtkPrintJob*, gpointer done, const GError*) { *static_cast<bool*>(done) = true; }, &sent, nullptr);
		const gint64 deadline = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
		while(!sent && g_get_monotonic_time() < deadline)
			if(!g_main_context_iteration(nullptr, FALSE))
				g_usleep(1000);
		g_object_unref(job);
	}

	void endDevice()
	{
		if(device)
			endPage();
	}

	// One reference, released in the destructor.
	GtkPrintJob* job;
	cairo_surface_t* surface;
	PageInfo page;
	// Set together with the device while a page is open, both null between pages.
	IPtr<Graphics::IPlatformBitmap> bitmap;
	IPtr<Graphics::IDrawDevice> device;
	int32 pages = 0;
};

} // namespace Gtk3PrinterDetail

using namespace Gtk3PrinterDetail;

// Converts paper size and margins from points to printer dots. The vertical origin is the bottom
// edge, so imageableY comes from the bottom margin. Paper of 612 x 792 points with margins of 18
// at 300 dots per inch gives 2550 x 3300 dots, an imageable area of 2400 x 3150 and its corner at
// 75, 75.
PageInfo describePage(double paperWidth, double paperHeight, double left, double top, double right, double bottom,
                      bool landscape, double resolutionX, double resolutionY)
{
	PageInfo page;
	// A resolution that is not finite or not above 0 counts as 72, which makes a dot equal to a
	// point and keeps the divisions below from dividing by zero.
	page.resolutionX = resolutionX > 0 && std::isfinite(resolutionX) ? resolutionX : 72;
	page.resolutionY = resolutionY > 0 && std::isfinite(resolutionY) ? resolutionY : 72;
	const double x = page.resolutionX / 72, y = page.resolutionY / 72;
	page.imageableX = left * x;
	page.imageableY = bottom * y;
	page.imageableWidth = (paperWidth - left - right) * x;
	page.imageableHeight = (paperHeight - top - bottom) * y;
	page.paperWidth = paperWidth * x;
	page.paperHeight = paperHeight * y;
	page.leftMargin = left * x;
	page.bottomMargin = bottom * y;
	page.rightMargin = right * x;
	page.topMargin = top * y;
	page.landscape = landscape ? 1 : 0;
	page.millimetresPerDot = 25.4 / page.resolutionX;
	return page;
}

Gtk3Printer::Gtk3Printer() : settings(gtk_print_settings_new()), pageSetup(gtk_page_setup_new())
{
}

Gtk3Printer::~Gtk3Printer()
{
	g_object_unref(settings);
	g_object_unref(pageSetup);
}

tresult Gtk3Printer::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IPrinter::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IPrinter*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

tresult Gtk3Printer::getPageInfo(PageInfo& page)
{
	// GTK's paper width and height already follow the orientation, so landscape is passed on only
	// as a flag and nothing is swapped.
	const GtkPageOrientation orientation = gtk_page_setup_get_orientation(pageSetup);
	page = describePage(gtk_page_setup_get_paper_width(pageSetup, GTK_UNIT_POINTS),
	                    gtk_page_setup_get_paper_height(pageSetup, GTK_UNIT_POINTS),
	                    gtk_page_setup_get_left_margin(pageSetup, GTK_UNIT_POINTS),
	                    gtk_page_setup_get_top_margin(pageSetup, GTK_UNIT_POINTS),
	                    gtk_page_setup_get_right_margin(pageSetup, GTK_UNIT_POINTS),
	                    gtk_page_setup_get_bottom_margin(pageSetup, GTK_UNIT_POINTS),
	                    orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
	                        orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE,
	                    printerResolutionX, printerResolutionY);
	return ResultOk;
}

IPrintJob* Gtk3Printer::createPrintJob(int32 pageCount)
{
	if(pageCount >= 1)
	{
		// Page ranges count from 0: 12 pages become 0 to 11.
		GtkPageRange range{0, pageCount - 1};
		gtk_print_settings_set_page_ranges(settings, &range, 1);
		gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
	}
	else
		gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
	GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, dialogParent());
	// Our own reference keeps the dialog readable after it has answered and been hidden.
	g_object_ref_sink(dialog);
	GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
	gtk_print_unix_dialog_set_settings(print, settings);
	gtk_print_unix_dialog_set_page_setup(print, pageSetup);
	// Puts paper size and orientation into the print dialog itself, which is why the page setup is
	// read back from it after the answer.
	gtk_print_unix_dialog_set_embed_page_setup(print, TRUE);
	// Without a known page count the selection may be printed instead.
	gtk_print_unix_dialog_set_support_selection(print, pageCount < 1);
	gtk_print_unix_dialog_set_has_selection(print, pageCount < 1);
	gtk_print_unix_dialog_set_manual_capabilities(
	    print, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_PAGE_SET));

	IPrintJob* made = nullptr;
	if(runDialog(dialog) == GTK_RESPONSE_OK)
	{
		GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print);
		GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(print);
		GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(print);
		// The two answers differ in ownership: the page setup still belongs to the dialog and is
		// copied, while the settings are a new object that is taken over as it is.
		if(setup)
		{
			g_object_unref(pageSetup);
			pageSetup = gtk_page_setup_copy(setup);
		}
		if(chosen)
		{
			g_object_unref(settings);
			settings = chosen;
		}
		// Stored before getPageInfo() runs below, since the page handed to the job is measured in
		// these dots.
		printerResolutionX = gtk_print_settings_get_resolution_x(settings);
		printerResolutionY = gtk_print_settings_get_resolution_y(settings);
		if(printer)
		{
			GtkPrintJob* job = gtk_print_job_new("Shelfwright", printer, settings, pageSetup);
			GError* error = nullptr;
			cairo_surface_t* surface = gtk_print_job_get_surface(job, &error);
			// With a surface, the print job object takes over the GTK job; without one it is
			// released here and the method answers null, as it does after a cancelled dialog.
			if(surface)
			{
				PageInfo page;
				getPageInfo(page);
				made = new Gtk3PrintJob(job, surface, page);
			}
			else
				g_object_unref(job);
			if(error)
				g_error_free(error);
		}
	}
	// Destroying closes the dialog; the unref then gives back the reference taken above.
	gtk_widget_destroy(dialog);
	g_object_unref(dialog);
	return made;
}

tresult Gtk3Printer::runPageSetup()
{
	GtkWidget* dialog = gtk_page_setup_unix_dialog_new(nullptr, dialogParent());
	g_object_ref_sink(dialog);
	GtkPageSetupUnixDialog* setupDialog = GTK_PAGE_SETUP_UNIX_DIALOG(dialog);
	gtk_page_setup_unix_dialog_set_page_setup(setupDialog, pageSetup);
	gtk_page_setup_unix_dialog_set_print_settings(setupDialog, settings);
	const bool confirmed = runDialog(dialog) == GTK_RESPONSE_OK;
	// A cancelled dialog leaves the stored page setup as it was. After OK the dialog's setup is
	// copied, because it belongs to the dialog that is about to be destroyed.
	if(confirmed)
	{
		g_object_unref(pageSetup);
		pageSetup = gtk_page_setup_copy(gtk_page_setup_unix_dialog_get_page_setup(setupDialog));
	}
	gtk_widget_destroy(dialog);
	g_object_unref(dialog);
	return confirmed ? ResultOk : ResultFalse;
}

} // namespace Quillmark::UI::Platform::Gtk3
