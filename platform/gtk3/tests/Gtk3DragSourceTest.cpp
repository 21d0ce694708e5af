/*
 * Checks drags that start from a Gtk3Window: first the plain rules for targets, results and icon
 * sizes, then whole drags made with faked pointer events. The source's recording peer starts the
 * drag out of its mouse handler, DraggedData supplies the content and EndRecorder collects what
 * the drag's end reports. The target is a window of the same process or a second test program,
 * whose printed lines the test reads back. Faked input takes effect only while the event loop is
 * pumped, so each drag is followed by a wait for its end.
 */
#include "platform/gtk3/Gtk3DragSource.h"

#include "base/ClassFactory.h"
#include "base/StringObject.h"
#include "base/ToUtf8String.h"
#include "files/IPath.h"
#include "platform/gtk3/Gtk3TransferData.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3DragSourceTestDetail {

using std::chrono::milliseconds;

// A data source held in memory. What it offers follows from what the test has put into its three
// fields, while RTF and bitmaps are never offered. Adding to a field between two drags changes
// what the next one offers.
class DraggedData : public CountedPlatformObject<IDataSource>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IDataSource::iid || iid == FUnknown::iid)
			return answer(static_cast<IDataSource*>(this), object);
		return refuse(object);
	}
	bool hasObjects() override { return !objects.empty(); }
	uint32 getObjectCount() override { return uint32(objects.size()); }
	// An index past the end gives null. The vector keeps its own reference to what is handed out,
	// so the source must outlive the use of the pointer.
	FUnknown* getObject(uint32 index) override { return index < objects.size() ? objects[index].get() : nullptr; }
	bool hasString() override { return bool(text); }
	IString* getString() override { return text; }
	bool hasRTF() override { return false; }
	IString* getRTF() override { return nullptr; }
	bool hasFiles() override { return !files.empty(); }
	uint32 getFileCount() override { return uint32(files.size()); }
	FUnknown* getFile(uint32 index) override { return index < files.size() ? files[index].get() : nullptr; }
	bool hasBitmap() override { return false; }
	FUnknown* getBitmap() override { return nullptr; }

	// Widens the path byte by byte, which is right for ASCII only: a UTF-8 character of two bytes
	// would become two separate characters.
	void addFile(const std::string& path)
	{
		FUnknown* made = ClassFactory::instance()->createByCID(IPath2::iid);
		IPath* face = nullptr;
		// The IPath face is asked for before the first reference is released, since that may be
		// the only one keeping the object alive.
		made->queryInterface(IPath::iid, reinterpret_cast<void**>(&face));
		made->release();
		std::u16string wide(path.begin(), path.end());
		face->setPath(wide.c_str(), IPath::kFile);
		// Takes over the reference that queryInterface gave, so there is no further release here.
		files.push_back(owned<FUnknown>(face));
	}

	std::vector<IPtr<FUnknown>> objects;
	IPtr<IString> text;
	std::vector<IPtr<FUnknown>> files;
};

// Keeps every reported result in a list instead of the last one, so that a test can check both the
// value and that the end was told exactly once.
class EndRecorder : public CountedPlatformObject<IStartDragCallback>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IStartDragCallback::iid || iid == FUnknown::iid)
			return answer(static_cast<IStartDragCallback*>(this), object);
		return refuse(object);
	}
	void onDragEnded(int32 result) override { results.push_back(result); }
	std::vector<int32> results;
};

// An icon provider with a size of the test's choosing. It paints nothing and only counts the calls
// to draw, which shows whether its size was accepted.
class DragImage : public CountedPlatformObject<IDragBitmapProvider>
{
public:
	DragImage(double width, double height) : width(width), height(height) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IDragBitmapProvider::iid || iid == FUnknown::iid)
			return answer(static_cast<IDragBitmapProvider*>(this), object);
		return refuse(object);
	}
	tresult getOffset(double* offset) override
	{
		offset[0] = -4;
		offset[1] = -2;
		return ResultOk;
	}
	tresult getSize(double* size) override
	{
		size[0] = width;
		size[1] = height;
		return ResultOk;
	}
	void draw(Graphics::IDrawDevice*, double, double) override { draws++; }

	double width;
	double height;
	int draws = 0;
};

// Turns targets into comparable text in their given order, so the comparisons check the order too.
// A target named "x" with GTK_TARGET_SAME_APP set becomes "x (same program)".
std::vector<std::string> namesOf(const std::vector<DragTarget>& targets)
{
	std::vector<std::string> names;
	for(const DragTarget& target : targets)
		names.push_back(target.name + (target.flags & GTK_TARGET_SAME_APP ? " (same program)" : ""));
	return names;
}

class Gtk3DragSourceTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	// The windows are destroyed while the fixture still holds them, and the loop runs briefly so
	// that GTK handles this before the base class ends the platform.
	void TearDown() override
	{
		for(IPtr<Gtk3Window>& window : windows)
			window->destroy();
		windows.clear();
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}
	// The returned pointer is borrowed: the windows list owns the window until TearDown.
	Gtk3Window* open(Gtk3Testing::RecordingPeer* peer, const Geometry::Rect& frame)
	{
		IWindow* made = Gtk3Testing::makeWindow(peer, kWindowKindDocument,
		                                        kWindowSizable | kWindowCloseButton | kWindowTitle | kWindowFrame, frame);
		auto* window = static_cast<Gtk3Window*>(made);
		windows.push_back(owned(window));
		window->show(true, 0);
		GtkWidget* view = window->getView()->getWidget();
		// A GTK widget without an allocation reports a size of 1 by 1, so a width above 1 shows
		// that the layout has happened and that points inside the view make sense.
		Gtk3Testing::pumpUntil([&] {
			GdkWindow* own = gtk_widget_get_window(view);
			return own && gdk_window_is_viewable(own) && window->getView()->getSize().width > 1;
		});
		Gtk3Testing::pumpFor(milliseconds(150));
		return window;
	}
	// Converts a point of the view to screen coordinates, which the faked pointer needs. With the
	// view's origin at 600, 200 the point 60, 50 becomes 660, 250.
	static Geometry::Point onScreen(Gtk3Window* window, int x, int y)
	{
		int ox = 0, oy = 0;
		gdk_window_get_origin(gtk_widget_get_window(window->getView()->getWidget()), &ox, &oy);
		return {double(ox + x), double(oy + y)};
	}

	// Presses in the source, which starts the drag from that press, moves over the target in
	// steps and lets go there. The start's answer, or -1 when the press never came.
	tresult dragFromTo(Gtk3Window* from, Gtk3Testing::RecordingPeer* fromPeer, Gtk3Window* to, IDataSource* data,
	                   IStartDragCallback* callback, FUnknown* image = nullptr)
	{
		return dragFromTo(from, fromPeer, onScreen(to, 60, 50), data, callback, image);
	}
	tresult dragFromTo(Gtk3Window* from, Gtk3Testing::RecordingPeer* fromPeer, const Geometry::Point& end,
	                   IDataSource* data, IStartDragCallback* callback, FUnknown* image = nullptr)
	{
		// The value -1 means that no start was tried yet. It also keeps the handler from starting
		// a second drag on later moves.
		tresult started = -1;
		// As views do, the drag starts from the first move with the button down.
		bool pressed = false;
		// The handler refers to local variables of this call, so it has to be taken off the peer
		// before the function returns.
		fromPeer->onMouse = [&](const MouseEventRecord& record) {
			if(record.kind == MouseEventRecord::kDown)
				pressed = true;
			else if(record.kind == MouseEventRecord::kMove && pressed && started == -1)
				started = from->startDrag(data, callback, image);
		};
		const Geometry::Point start = onScreen(from, 40, 40);
		Gtk3Testing::fakeMotion(int(start.x), int(start.y));
		Gtk3Testing::pumpFor(milliseconds(100));
		Gtk3Testing::fakeButton(1, true);
		// The button must have reached the view before the pointer moves, otherwise the move would
		// not count as one with the button down.
		Gtk3Testing::pumpUntil([&] { return pressed; });
		Gtk3Testing::fakeMotion(int(start.x) + 8, int(start.y) + 4);
		Gtk3Testing::pumpUntil([&] { return started != -1; });
		fromPeer->onMouse = nullptr;
		// Ten equal steps let the target see a real movement. From 140 to 660 the x position goes
		// 192, 244 and so on by 52, and the last step lands exactly on the end point.
		for(int step = 1; step <= 10; ++step)
		{
			Gtk3Testing::fakeMotion(int(start.x + (end.x - start.x) * step / 10), int(start.y + (end.y - start.y) * step / 10));
			Gtk3Testing::pumpFor(milliseconds(40));
		}
		// Gives the target time to answer the last move before the release. The release comes even
		// when the start was refused, so no button stays down for the next drag; its effect is
		// seen only once the caller pumps.
		Gtk3Testing::pumpFor(milliseconds(200));
		Gtk3Testing::fakeButton(1, false);
		return started;
	}

	std::vector<IPtr<Gtk3Window>> windows;
};

} // namespace Gtk3DragSourceTestDetail

using namespace Gtk3DragSourceTestDetail;

TEST(Gtk3DragSourceRules, TargetsResultsAndImageSizes)
{
	const std::string own = privateTargetName();
	IPtr<DraggedData> object = owned(new DraggedData);
	IPtr<DraggedData> objectsOnly = owned(new DraggedData);
	objectsOnly->objects.push_back(IPtr<FUnknown>(static_cast<IDataSource*>(object.get())));
	// Objects alone yield a single private target that GTK offers within this program only.
	EXPECT_EQ(namesOf(dragTargetsFor(objectsOnly)), std::vector<std::string>{own + " (same program)"});
	IPtr<DraggedData> mixed = owned(new DraggedData);
	mixed->objects.push_back(IPtr<FUnknown>(static_cast<IDataSource*>(object.get())));
	mixed->addFile("/a.wav");
	mixed->addFile("/b.wav");
	mixed->text = owned<IString>(new StringObject(u"two"));
	// Once there is other content as well, the private target loses that restriction and comes
	// after the file list. Two files still make one "text/uri-list" entry, and text gives two
	// names.
	EXPECT_EQ(namesOf(dragTargetsFor(mixed)),
	          (std::vector<std::string>{"text/uri-list", own, "UTF8_STRING", "text/plain;charset=utf-8"}));
	EXPECT_TRUE(dragTargetsFor(nullptr).empty());

	// {action, result}: no delete on Linux, copy and link are copies.
	const int32 actions[][2] = {{GDK_ACTION_COPY, 2}, {GDK_ACTION_LINK, 2}, {GDK_ACTION_MOVE, 1},
	                            {GDK_ACTION_ASK, 0},  {0, 0},               {GDK_ACTION_PRIVATE, 0}};
	for(const auto& entry : actions)
		EXPECT_EQ(dragResultOfAction(entry[0]), entry[1]) << entry[0];

	// The largest accepted side is 32767, and one bad side is enough to refuse the size. NaN needs
	// its own case because every ordered comparison with it is false, so a check for too small or
	// too large alone would let it pass.
	const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
	EXPECT_TRUE(usableDragImageSize(16, 8));
	EXPECT_TRUE(usableDragImageSize(32767, 1));
	for(const auto& size : {std::pair{0.0, 8.0}, {16.0, 0.0}, {-1.0, 5.0}, {32768.0, 5.0}, {5.0, 40000.0}, {nan, 5.0},
	                        {5.0, inf}})
		EXPECT_FALSE(usableDragImageSize(size.first, size.second)) << size.first << " " << size.second;
}

TEST_F(Gtk3DragSourceTest, TextAloneAndKeysStartNothing)
{
	IPtr<Gtk3Testing::RecordingPeer> sourcePeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* source = open(sourcePeer, {{100, 200}, {300, 200}});
	IPtr<DraggedData> text = owned(new DraggedData);
	text->text = owned<IString>(new StringObject(u"words"));
	IPtr<EndRecorder> ended = owned(new EndRecorder);
	// The whole gesture is made, with the source window as its own target, but the start answers
	// ResultFalse because there is only text to drag.
	EXPECT_EQ(dragFromTo(source, sourcePeer, source, text, ended), ResultFalse);
	// Outside any event handling there is no press to start from.
	IPtr<DraggedData> files = owned(new DraggedData);
	files->addFile("/x.wav");
	EXPECT_EQ(source->startDrag(files, ended, nullptr), ResultFalse);
	Gtk3Testing::pumpFor(milliseconds(200));
	// Neither refused start may report an end: the callback belongs to drags that really began.
	EXPECT_TRUE(ended->results.empty());

	// Files start a drag from the move with the button down, and its end is told once.
	EXPECT_EQ(dragFromTo(source, sourcePeer, source, files, ended), ResultOk);
	Gtk3Testing::pumpUntil([&] { return !ended->results.empty(); });
	// The further wait leaves time for a second report to arrive, which the count would then show.
	Gtk3Testing::pumpFor(milliseconds(200));
	EXPECT_EQ(ended->results.size(), 1u);
}

TEST_F(Gtk3DragSourceTest, ADragIntoAnotherWindowGivesItsViewTheDataAndEndsAsTheDropChose)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<Gtk3Testing::RecordingPeer> sourcePeer = owned(new Gtk3Testing::RecordingPeer);
	IPtr<Gtk3Testing::RecordingPeer> targetPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* source = open(sourcePeer, {{100, 200}, {300, 200}});
	Gtk3Window* target = open(targetPeer, {{600, 200}, {300, 200}});
	IPtr<DraggedData> object = owned(new DraggedData);
	IPtr<DraggedData> mixed = owned(new DraggedData);
	mixed->objects.push_back(IPtr<FUnknown>(static_cast<IDataSource*>(object.get())));
	mixed->addFile("/music/a b.wav");
	mixed->text = owned<IString>(new StringObject(u"two"));
	IPtr<DraggedData> files = owned(new DraggedData);
	files->addFile("/music/a b.wav");
	files->addFile("/music/c.wav");
	files->text = owned<IString>(new StringObject(u"two"));

	// What the target's view hands its peer on entering: the drop reads our objects first, then
	// the files.
	std::string entered;
	// Each enter starts the record anew, so the text compared later describes the last enter only.
	targetPeer->onDrag = [&](const DragEventRecord& record) {
		if(record.kind != DragEventRecord::kEnter)
			return;
		entered.clear();
		IDataSource* data = record.data;
		if(!data)
			return;
		// Compares pointers, so it shows that a drag within the program hands over the very same
		// object and not a copy.
		for(uint32 i = 0; i < data->getObjectCount(); ++i)
			entered += data->getObject(i) == static_cast<IDataSource*>(object.get()) ? "our object;" : "other object;";
		for(uint32 i = 0; i < data->getFileCount(); ++i)
		{
			IPath* path = nullptr;
			// The buffer starts zeroed: if the file has no IPath face, its length is 0 and only
			// the separator is added.
			char16 buffer[IPath::kPathBufferSize] = {};
			if(FUnknown* file = data->getFile(i); file && file->queryInterface(IPath::iid, reinterpret_cast<void**>(&path)) == ResultOk)
			{
				path->getPath(buffer);
				path->release();
			}
			entered += utf16ToUtf8(buffer, std::char_traits<char16>::length(buffer)) + ";";
		}
	};
	// The expected result depends on effect and answer together: effect 2 with ResultOk is a copy,
	// while the same effect with ResultFalse gives nothing. The mixed source holds a file too, yet
	// its entered text names the object alone, as objects take precedence. An empty last field
	// means that the target must hear no drag message.
	const struct
	{
		const char* what;
		DraggedData* data;
		int32 effect; // the target's answer
		tresult answer;
		bool modal; // the source window is in a modal phase
		int32 result;
		const char* entered;
		const char* last; // the last message the target heard
	} cases[] = {
	    {"copied", files, 2, ResultOk, false, IStartDragCallback::kCopied, "/music/a b.wav;/music/c.wav;", "drag 4"},
	    {"moved", mixed, 1, ResultOk, false, IStartDragCallback::kMoved, "our object;", "drag 4"},
	    {"not allowed", files, 3, ResultOk, false, IStartDragCallback::kNothing, "/music/a b.wav;/music/c.wav;", "drag 0"},
	    {"refused", mixed, 2, ResultFalse, false, IStartDragCallback::kNothing, "our object;", "drag 0"},
	    {"behind a modal window", files, 2, ResultOk, true, IStartDragCallback::kNothing, "", ""},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		targetPeer->dragEffect = entry.effect;
		targetPeer->dragAnswer = entry.answer;
		targetPeer->heard.clear();
		entered.clear();
		if(entry.modal)
			source->runModal(1);
		IPtr<EndRecorder> ended = owned(new EndRecorder);
		// The start succeeds in every row, even behind a modal window. How the drop goes is told
		// only through the callback.
		EXPECT_EQ(dragFromTo(source, sourcePeer, target, entry.data, ended), ResultOk);
		Gtk3Testing::pumpUntil([&] { return !ended->results.empty(); });
		Gtk3Testing::pumpFor(milliseconds(200));
		if(entry.modal)
			source->runModal(2);
		EXPECT_EQ(ended->results, std::vector<int32>{entry.result});
		EXPECT_EQ(entered, entry.entered);
		std::vector<std::string> drags;
		// The peer's list can hold other messages as well; searching backwards from position 0
		// matches only at the beginning of the text.
		for(const std::string& heard : targetPeer->heard)
			if(heard.rfind("drag", 0) == 0)
				drags.push_back(heard);
		if(*entry.last == 0)
		{
			EXPECT_TRUE(drags.empty());
			continue;
		}
		// Has to be an ASSERT, because the checks below read the first, second and last entries.
		ASSERT_GE(drags.size(), 3u);
		// Enter (with the data), moves, and the drop or a leave.
		EXPECT_EQ(drags.front(), "drag 2 data");
		EXPECT_EQ(drags[1], "drag 3");
		EXPECT_EQ(drags.back(), entry.last);
		// The closing message must come once only, so a drop is not told twice and neither is a
		// leave.
		EXPECT_EQ(std::count(drags.begin(), drags.end(), std::string(entry.last)), 1);
	}
}

TEST_F(Gtk3DragSourceTest, TheIconIsTheProvidersDrawingOrTheFallbackSquare)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<Gtk3Testing::RecordingPeer> sourcePeer = owned(new Gtk3Testing::RecordingPeer);
	IPtr<Gtk3Testing::RecordingPeer> targetPeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* source = open(sourcePeer, {{100, 200}, {300, 200}});
	Gtk3Window* target = open(targetPeer, {{600, 200}, {300, 200}});
	IPtr<DraggedData> files = owned(new DraggedData);
	files->addFile("/music/a.wav");
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// The provider's size; sizes it cannot draw at give the transparent square, and the drag
	// goes on with it.
	const struct
	{
		double width, height;
		bool drawn;
	} cases[] = {{24, 16, true}, {0, 8, false}, {nan, 8, false}, {40000, 8, false}, {8, -3, false}};
	// Only 24 by 16 is drawn, exactly once. For the other sizes draw is never called, yet the
	// start still answers ResultOk and the drop still ends as a copy.
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.width);
		IPtr<DragImage> image = owned(new DragImage(entry.width, entry.height));
		IPtr<EndRecorder> ended = owned(new EndRecorder);
		EXPECT_EQ(dragFromTo(source, sourcePeer, target, files, ended, static_cast<IDragBitmapProvider*>(image.get())),
		          ResultOk);
		Gtk3Testing::pumpUntil([&] { return !ended->results.empty(); });
		EXPECT_EQ(ended->results, std::vector<int32>{IStartDragCallback::kCopied});
		EXPECT_EQ(image->draws, entry.drawn ? 1 : 0);
	}
}

TEST_F(Gtk3DragSourceTest, AnotherProgramGetsNothingOfOurObjectsAlone)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<Gtk3Testing::RecordingPeer> sourcePeer = owned(new Gtk3Testing::RecordingPeer);
	Gtk3Window* source = open(sourcePeer, {{100, 200}, {300, 200}});
	// Runs the Receive test below as a separate process; the environment variable keeps it from
	// skipping itself.
	Gtk3Testing::OtherTestProgram other("Gtk3DragOtherProgram.Receive", {{"SW_DROP_RECEIVE", "1"}});
	ASSERT_TRUE(other.waitForLine("ready")) << other.output();
	int x = 0, y = 0;
	// The leading newline ties the match to the start of a line. The position is printed before
	// "ready", so it is already there after the wait above.
	const size_t at = other.output().find("\nat ");
	ASSERT_NE(at, std::string::npos) << other.output();
	ASSERT_EQ(std::sscanf(other.output().c_str() + at, "\nat %d %d", &x, &y), 2) << other.output();
	// The printed origin is in screen coordinates already, so the offset is simply added and the
	// point lies inside the 300 by 200 window.
	const Geometry::Point over{double(x + 60), double(y + 50)};

	IPtr<DraggedData> object = owned(new DraggedData);
	IPtr<DraggedData> objects = owned(new DraggedData);
	objects->objects.push_back(IPtr<FUnknown>(static_cast<IDataSource*>(object.get())));
	IPtr<EndRecorder> ended = owned(new EndRecorder);
	EXPECT_EQ(dragFromTo(source, sourcePeer, over, objects, ended), ResultOk);
	Gtk3Testing::pumpUntil([&] { return !ended->results.empty(); });
	const std::string own = privateTargetName();
	// It sees our target alone, asks for it and gets nothing; the drag moved nothing.
	EXPECT_TRUE(other.waitForLine("received " + own + " -1")) << other.output();
	// The newline right after the name proves that the list ends there and no other target was
	// offered.
	EXPECT_NE(other.output().find("targets " + own + "\n"), std::string::npos) << other.output();
	EXPECT_EQ(ended->results, std::vector<int32>{IStartDragCallback::kNothing});

	// With files it takes the files, a copy.
	objects->addFile("/music/a b.wav");
	// A fresh recorder is needed, as the old one already holds a result and would end the next
	// wait at once.
	ended = owned(new EndRecorder);
	EXPECT_EQ(dragFromTo(source, sourcePeer, over, objects, ended), ResultOk);
	Gtk3Testing::pumpUntil([&] { return !ended->results.empty(); });
	// The space in the path arrives escaped as %20, as a URI list requires.
	EXPECT_TRUE(other.waitForLine("received text/uri-list file:///music/a%20b.wav")) << other.output();
	EXPECT_EQ(ended->results, std::vector<int32>{IStartDragCallback::kCopied});
}

// The other program of the test above, a plain GTK window that takes any drop: it prints where
// its drop area is, the targets of each drag and what it received. Runs only when started so.
TEST(Gtk3DragOtherProgram, Receive)
{
	if(!std::getenv("SW_DROP_RECEIVE"))
		GTEST_SKIP() << "started by the drag tests only";
	SW_GTK3_REQUIRE_DISPLAY();
	GtkWidget* window = Gtk3Testing::showWindow("drop area", 300, 200, 600, 200);
	GtkWidget* area = gtk_drawing_area_new();
	gtk_container_add(GTK_CONTAINER(window), area);
	// Without default behaviour and without a target list GTK does nothing by itself here: the
	// handlers below must answer each motion, ask for the data and finish the drag.
	gtk_drag_dest_set(area, GtkDestDefaults(0), nullptr, 0, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
	// Static because the handlers are lambdas turned into plain function pointers, which cannot
	// capture. It remembers the drag whose targets were printed, so they are not printed again on
	// every motion.
	static GdkDragContext* listed = nullptr;
	g_signal_connect(area, "drag-motion", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) -> gboolean {
		                 if(listed != context)
		                 {
			                 listed = context;
			                 std::string names;
			                 for(GList* at = gdk_drag_context_list_targets(context); at; at = at->next)
			                 {
				                 gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(at->data));
				                 names += std::string(names.empty() ? "" : ",") + name;
				                 g_free(name);
			                 }
			                 std::printf("targets %s\n", names.c_str());
			                 // Output into a pipe is buffered in blocks, so without the flush the
			                 // waiting test would not see the line in time.
			                 std::fflush(stdout);
		                 }
		                 gdk_drag_status(context, GDK_ACTION_COPY, time);
		                 return TRUE;
	                 }),
	                 nullptr);
	g_signal_connect(area, "drag-drop", G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer) -> gboolean {
		                 // Files when offered, else the first target.
		                 GList* targets = gdk_drag_context_list_targets(context);
		                 // Starts with the first target, or none for an empty list, and the loop
		                 // replaces it when a file list is offered at any position.
		                 GdkAtom chosen = targets ? GDK_POINTER_TO_ATOM(targets->data) : GDK_NONE;
		                 for(GList* at = targets; at; at = at->next)
			                 if(GDK_POINTER_TO_ATOM(at->data) == gdk_atom_intern_static_string("text/uri-list"))
				                 chosen = GDK_POINTER_TO_ATOM(at->data);
		                 // Only requests the data. It arrives later in "drag-data-received", which
		                 // is where the drag is finished.
		                 gtk_drag_get_data(widget, context, chosen, time);
		                 return TRUE;
	                 }),
	                 nullptr);
	g_signal_connect(area, "drag-data-received",
	                 G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint time, gpointer) {
		                 gchar* target = gdk_atom_name(gtk_selection_data_get_target(data));
		                 const gint length = gtk_selection_data_get_length(data);
		                 // Without any bytes the length itself becomes the text: a refused request
		                 // has length -1 and is printed as "received", the target's name and "-1".
		                 std::string text = length > 0 ? std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)), size_t(length)) : std::to_string(length);
		                 while(!text.empty() && (text.back() == '\n' || text.back() == '\r'))
			                 text.pop_back();
		                 std::printf("received %s %s\n", target, text.c_str());
		                 std::fflush(stdout);
		                 g_free(target);
		                 // Success is reported only when bytes came, which lets the source tell a
		                 // copy from nothing. The FALSE says that the source need not delete its
		                 // data.
		                 gtk_drag_finish(context, length > 0, FALSE, time);
	                 }),
	                 nullptr);
	gtk_widget_show_all(window);
	Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(area);
		return own && gdk_window_is_viewable(own);
	});
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	int x = 0, y = 0;
	gdk_window_get_origin(gtk_widget_get_window(area), &x, &y);
	// This order matters to the reader, which waits for "ready" and then looks for the position.
	std::printf("at %d %d\nready\n", x, y);
	std::fflush(stdout);
	// The handlers run only while events are pumped, so this time has to cover all the drags the
	// other process makes.
	Gtk3Testing::pumpFor(std::chrono::milliseconds(30000));
}

} // namespace Quillmark::UI::Platform::Gtk3
