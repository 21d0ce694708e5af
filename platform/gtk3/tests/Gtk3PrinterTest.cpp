/*
 * Checks the page measures worked out from points and resolution, then drives GTK's own print and
 * page setup dialogs without a user. A dialog holds up the call that opened it, so a DialogScript
 * has to be set up beforehand: its timer runs in the dialog's main loop, finds the dialog by type
 * and answers it. One test prints two pages to a PDF in a temporary folder and reads the file
 * back; another checks what cancelled dialogs return.
 */
#include "platform/gtk3/Gtk3Printer.h"

#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PrinterTestDetail {

// Goes through the whole list, so with several visible matches the last one is returned, and null
// with none. The list belongs to the caller and is freed; the widgets in it do not.
GtkWidget* visibleDialog(GType type)
{
	GtkWidget* found = nullptr;
	GList* windows = gtk_window_list_toplevels();
	for(GList* at = windows; at; at = at->next)
		if(G_TYPE_CHECK_INSTANCE_TYPE(at->data, type) && gtk_widget_get_visible(GTK_WIDGET(at->data)))
			found = GTK_WIDGET(at->data);
	g_list_free(windows);
	return found;
}

// Answers the first visible dialog of the type once `ready` says so; cancels it after 10 s.
class DialogScript
{
public:
	DialogScript(GType type, std::function<bool(GtkWidget*)> ready, int answer)
	: type(type), ready(std::move(ready)), answer(answer)
	{
		// The first look comes after 50 ms, from the main loop, so nothing is answered inside the
		// constructor.
		source = g_timeout_add(50, &DialogScript::tick, this);
		started = g_get_monotonic_time();
	}
	// The timer holds a bare pointer to this object and must not outlive it.
	~DialogScript()
	{
		if(source)
			g_source_remove(source);
	}
	bool timedOut = false;

private:
	static gboolean tick(gpointer data)
	{
		auto* self = static_cast<DialogScript*>(data);
		GtkWidget* dialog = visibleDialog(self->type);
		if(!dialog)
			return G_SOURCE_CONTINUE;
		// Counted from the construction on a clock that ignores changes of the system time. While
		// no dialog is visible the timer just goes on, without limit.
		const bool late = g_get_monotonic_time() - self->started > 10 * G_USEC_PER_SEC;
		if(!late && !self->ready(dialog))
			return G_SOURCE_CONTINUE;
		self->timedOut = late;
		gtk_dialog_response(GTK_DIALOG(dialog), late ? GTK_RESPONSE_CANCEL : self->answer);
		// Returning G_SOURCE_REMOVE ends the timer, so its id is forgotten here; otherwise the
		// destructor would remove a source that no longer exists.
		self->source = 0;
		return G_SOURCE_REMOVE;
	}
	GType type;
	std::function<bool(GtkWidget*)> ready;
	int answer;
	guint source = 0;
	gint64 started = 0;
};

// Searches the raw bytes. The page tree's "/Type /Pages" contains the same text and is left out,
// so one tree node and two pages count as 2.
int countPages(const std::string& pdf)
{
	int pages = 0;
	for(size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
		if(pdf.compare(at, 12, "/Type /Pages") != 0)
			pages++;
	return pages;
}

using Gtk3PrinterTest = Gtk3Testing::Gtk3PlatformTest;

} // namespace Gtk3PrinterTestDetail

using namespace Gtk3PrinterTestDetail;

TEST(Gtk3PageDescription, DotsFollowTheResolution)
{
	// An A4 page on a 600 dpi printer, without margins.
	PageInfo a4 = describePage(595, 842, 0, 0, 0, 0, false, 600, 600);
	// 595 points at 600 dots per inch are 595 * 600 / 72 = 4958.3 dots, and one dot is 25.4 / 600
	// = 0.0423 mm.
	EXPECT_NEAR(a4.paperWidth, 4958.3, 0.1);
	EXPECT_NEAR(a4.paperHeight, 7016.7, 0.1);
	EXPECT_NEAR(a4.millimetresPerDot, 0.0423, 0.0001);
	EXPECT_EQ(a4.landscape, 0);
	// {left, top, right, bottom margins in points, resolution x, y} and the fields in dots.
	PageInfo margins = describePage(600, 800, 10, 20, 30, 40, true, 144, 72);
	// Four different margins and two resolutions show up any mix-up. Across, a point is 2 dots:
	// (600 - 10 - 30) * 2 = 1120. Down, it is 1 dot: 800 - 20 - 40 = 740. imageableY equals the
	// bottom margin, 40, not the top one.
	EXPECT_EQ(margins.imageableX, 20);
	EXPECT_EQ(margins.imageableY, 40);
	EXPECT_EQ(margins.imageableWidth, 1120);
	EXPECT_EQ(margins.imageableHeight, 740);
	EXPECT_EQ(margins.leftMargin, 20);
	EXPECT_EQ(margins.rightMargin, 60);
	EXPECT_EQ(margins.topMargin, 20);
	EXPECT_EQ(margins.bottomMargin, 40);
	EXPECT_EQ(margins.landscape, 1);
	EXPECT_NEAR(margins.millimetresPerDot, 25.4 / 144, 1e-12);
	// Without a printer's resolution, or with a useless one, points are dots.
	for(double resolution : {0.0, -300.0, std::nan("")})
	{
		PageInfo plain = describePage(612, 792, 0, 0, 0, 0, false, resolution, resolution);
		EXPECT_EQ(plain.resolutionX, 72);
		EXPECT_EQ(plain.paperWidth, 612);
		EXPECT_EQ(plain.paperHeight, 792);
	}
}

TEST_F(Gtk3PrinterTest, TwoPagesGoToAPdfFile)
{
	IPrinter* printer = factory->getPrinter();
	auto* own = static_cast<Gtk3Printer*>(printer);
	// mkdtemp writes the folder's name over the X's, so this must be a writable array.
	char pattern[] = "/tmp/sw-print-XXXXXX";
	ASSERT_NE(mkdtemp(pattern), nullptr);
	const std::filesystem::path folder = pattern;
	const std::string output = (folder / "two pages.pdf").string();
	gchar* uri = g_filename_to_uri(output.c_str(), nullptr, nullptr);
	// Set before the dialog opens, so that it comes up with the file printer and the output path
	// chosen.
	gtk_print_settings_set_printer(own->getSettings(), "Print to File");
	gtk_print_settings_set(own->getSettings(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
	gtk_print_settings_set(own->getSettings(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
	g_free(uri);

	bool shotTaken = false;
	DialogScript script(GTK_TYPE_PRINT_UNIX_DIALOG, [&](GtkWidget* dialog) {
		GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
		// The dialog finds its printers while it is already showing, so at first none may be
		// selected. Returning false makes the script ask again at the next tick.
		if(!chosen || !gtk_printer_is_virtual(chosen))
			return false;
		if(!shotTaken)
		{
			Gtk3Testing::screenshot(dialog, "print-dialog");
			shotTaken = true;
		}
		return true;
	}, GTK_RESPONSE_OK);
	IPrintJob* job = printer->createPrintJob(2);
	EXPECT_FALSE(script.timedOut);
	ASSERT_NE(job, nullptr);
	// No page has been begun yet, so there is none to end.
	EXPECT_EQ(job->endPage(), ResultFalse);
	PageRange range;
	EXPECT_EQ(job->getPageRange(range), ResultOk);
	EXPECT_EQ(range.firstPage, 1);
	EXPECT_EQ(range.pageCount, 2);
	EXPECT_FALSE(range.selectionOnly);
	for(int page = 0; page < 2; ++page)
	{
		Graphics::IDrawDevice* device = job->beginPage();
		ASSERT_NE(device, nullptr);
		EXPECT_EQ(job->endPage(), ResultOk);
	}
	// Zero means that the last reference is gone. The file is read after this, when the job can no
	// longer write to it.
	EXPECT_EQ(job->release(), 0u);
	std::ifstream file(output, std::ios::binary);
	std::stringstream bytes;
	bytes << file.rdbuf();
	EXPECT_EQ(bytes.str().substr(0, 5), "%PDF-");
	EXPECT_EQ(countPages(bytes.str()), 2);
	std::error_code ignored;
	std::filesystem::remove_all(folder, ignored);
}

TEST_F(Gtk3PrinterTest, CancelledDialogsChooseNothing)
{
	IPrinter* printer = factory->getPrinter();
	{
		// Each script lives in its own block, so its timer is gone before the next dialog opens.
		DialogScript script(GTK_TYPE_PRINT_UNIX_DIALOG, [](GtkWidget*) { return true; }, GTK_RESPONSE_CANCEL);
		EXPECT_EQ(printer->createPrintJob(0), nullptr);
	}
	{
		DialogScript script(GTK_TYPE_PAGE_SETUP_UNIX_DIALOG, [](GtkWidget*) { return true; }, GTK_RESPONSE_CANCEL);
		EXPECT_EQ(printer->runPageSetup(), ResultFalse);
	}
	{
		DialogScript script(GTK_TYPE_PAGE_SETUP_UNIX_DIALOG, [](GtkWidget*) { return true; }, GTK_RESPONSE_OK);
		EXPECT_EQ(printer->runPageSetup(), ResultOk);
	}
	// The three dialogs have each undone their modal state, cancelled or not.
	EXPECT_EQ(factory->getGtk3EventHandler().getModalDepth(), 0);
	EXPECT_EQ(printer->reserved3(), ResultNotImplemented);
}

} // namespace Quillmark::UI::Platform::Gtk3
