#pragma once
// What the manipulator tests share: a viewer of named rectangle objects that logs what the
// manipulators ask and tell it, in a headless window, and gestures scripted as pointer paths
// that reach the tracking loop one step per pass.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/CmLinkedList.h"
#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "gui/app/UController.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/GSelectionList.h"
#include "gui/edit/ISelectionFactory.h"
#include "gui/trees/GViewer.h"
#include "gui/trees/GViewerModel.h"
#include "gui/undo/GAction.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::ManipulatorTesting {

inline std::string text(const Point& point)
{
	return std::to_string(point.x) + "," + std::to_string(point.y);
}

inline std::string text(const Rect& rect)
{
	return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
	       std::to_string(rect.bottom);
}

class RectObject : public CmObject
{
public:
	RectObject(const Rect& rect, std::string name) : rect(rect), name(std::move(name)) {}
	Rect rect;
	std::string name;
};

// Viewer coordinates throughout; the log holds one line per call, e.g. "track2 40,50".
class RectViewer : public GViewer
{
public:
	class Factory : public ISelectionFactory
	{
	public:
		explicit Factory(RectViewer& viewer) : viewer(viewer) {}
		GSelection* createSelection() override { return new GSelectionList(&viewer); }

	private:
		RectViewer& viewer;
	};

	explicit RectViewer(const Rect& frame) : GViewer(frame) { getModel()->setSelectionFactory(new Factory(*this)); }

	RectObject* addObject(const Rect& rect, const char* name)
	{
		objects.push_back(owned(new RectObject(rect, name)));
		return objects.back();
	}
	RectObject* object(const char* name) const
	{
		for(const IPtr<RectObject>& object : objects)
			if(object->name == name)
				return object;
		return nullptr;
	}
	// The names of the selected objects in selection order.
	std::string selectedNames()
	{
		std::string names;
		GSelection* selection = getSelection();
		std::unique_ptr<CmIterator> iterator(selection ? selection->newIterator() : nullptr);
		while(iterator && !iterator->done())
			if(auto* object = static_cast<RectObject*>(iterator->next()))
				names += (names.empty() ? "" : " ") + object->name;
		return names;
	}
	int32 count(const std::string& prefix) const
	{
		int32 n = 0;
		for(const std::string& line : log)
			n += line.rfind(prefix, 0) == 0;
		return n;
	}
	// The last line that starts with the prefix, empty when none does.
	std::string last(const std::string& prefix) const
	{
		for(auto line = log.rbegin(); line != log.rend(); ++line)
			if(line->rfind(prefix, 0) == 0)
				return *line;
		return {};
	}

	bool onMouseDown(const Point& where) override
	{
		if(!makeManipulator)
			return GViewer::onMouseDown(where);
		log.push_back("down " + text(where));
		answer = driveManipulator(makeManipulator(where)) ? 1 : 0;
		if(answerOut)
			*answerOut = answer;
		return true;
	}
	void trackManipulator(GManipulator* manipulator, const Point& point) override
	{
		log.push_back("track" + std::to_string(manipulator->getPhase()) + " " + text(point));
	}
	int32 directManipulate(GManipulator* manipulator, const Point& point) override
	{
		log.push_back("direct" + std::to_string(manipulator->getPhase()) + " " + text(point));
		return 0;
	}
	void setDirectManipulation(bool on) override { log.push_back(on ? "direct on" : "direct off"); }
	bool adjustPoint(Point& point, CmObject*) override
	{
		log.push_back("snap " + text(point));
		if(snapGrid > 1)
		{
			point.x = point.x / snapGrid * snapGrid;
			point.y = point.y / snapGrid * snapGrid;
		}
		return true;
	}
	bool collectDragObjects(const Rect& rect, CmLinkedList& list) override
	{
		log.push_back("collect " + text(rect));
		for(const IPtr<RectObject>& object : objects)
			if(rect.intersects(object->rect))
				list.add(object);
		return true;
	}
	bool getObjectRect(CmObject* object, Rect& rect) override
	{
		for(const IPtr<RectObject>& candidate : objects)
			if(candidate.get() == object)
			{
				rect = candidate->rect;
				return true;
			}
		return false;
	}
	// The last object added that holds the point.
	CmObject* findObjectAt(const Point& point) override
	{
		for(auto object = objects.rbegin(); object != objects.rend(); ++object)
			if((*object)->rect.pointInside(point))
				return *object;
		return nullptr;
	}
	void objectClicked(CmObject* object, bool) override
	{
		log.push_back(std::string("clicked ") + (object ? static_cast<RectObject*>(object)->name : "nothing"));
	}
	void selectionChanging(GSelection*) override { log.push_back("will"); }
	void selectionChanged(GSelection*) override { log.push_back("did"); }
	void update(CmObject* changed, int32 message) override
	{
		if(changed && changed == static_cast<CmObject*>(getModel()->peekSelection()))
			log.push_back("changed" + std::to_string(message));
		GViewer::update(changed, message);
	}
	bool scrollPointVisible(const Point& point, bool) override
	{
		log.push_back("scroll " + text(point));
		return false;
	}
	bool scrollRectVisible(const Rect& rect, bool) override
	{
		log.push_back("scroll " + text(rect));
		return false;
	}
	bool crossHairAllowed() const override { return crossHair; }
	void announceManipulation(bool active) override
	{
		log.push_back(active ? "announce on" : "announce off");
		GViewer::announceManipulation(active);
	}
	bool performManipulator(GManipulator* manipulator) override
	{
		log.push_back("interpret");
		return interprets;
	}
	// "Interpret" messages are kept as text, since senders take attributes out again.
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("ManipulatorFinished"))
		{
			log.push_back("finished");
			return 1;
		}
		if(message->nameEquals("Interpret"))
			if(auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute)))
			{
				std::string line = std::string(action->getCategory().text8()) + "/" + action->getName().text8();
				for(const char* key : {"Start", "End"})
					if(auto* point = castTo<CmPoint>(action->getObject(key)))
						line += std::string(" ") + key + "=" + text(*point);
				actions.push_back(line);
				if(onAction)
					onAction(action);
				return 1;
			}
		return GViewer::notify(message);
	}

	std::vector<IPtr<RectObject>> objects;
	std::function<GManipulator*(const Point&)> makeManipulator;
	std::function<void(GAction*)> onAction;
	std::vector<std::string> log;
	std::vector<std::string> actions;
	int32 answer = -1;
	// Where the answer also goes, for tests in which the viewer does not outlive the gesture.
	int32* answerOut = nullptr;
	int32 snapGrid = 0;
	bool crossHair = true;
	bool interprets = false;
};

// Receives the steps of a scripted path, one per round of posted messages, so that each tracking
// pass finds one new pointer event.
class PathFeeder : public CmObject
{
public:
	explicit PathFeeder(std::function<void(size_t)> feed) : feed(std::move(feed)) {}
	int32 notify(FMessage* message) override
	{
		feed(size_t(message->getInt("Step")));
		--pending;
		return 1;
	}
	std::function<void(size_t)> feed;
	int32 pending = 0;
};

class ManipulatorTest : public HeadlessTesting::HeadlessTest
{
protected:
	using Record = UI::Platform::MouseEventRecord;

	struct Step
	{
		Step(int32 x, int32 y, int16 modifiers = 0) : x(x), y(y), modifiers(modifiers) {}
		// A job runs in the step's place instead of a move.
		explicit Step(std::function<void()> job) : job(std::move(job)) {}
		Step(int32 x, int32 y, int16 modifiers, std::function<void()> job)
		: x(x), y(y), modifiers(modifiers), job(std::move(job))
		{
		}

		int32 x = 0;
		int32 y = 0;
		int16 modifiers = 0;
		std::function<void()> job;
	};

	void SetUp() override
	{
		HeadlessTest::SetUp();
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
		UController::instance().setModifiers(0);
		openHost();
	}
	// The window with the viewer at (20, 30), 200 × 150.
	void openHost()
	{
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"editor"));
		viewer = new RectViewer(Rect(20, 30, 220, 180));
		host->addView(viewer);
		host->open();
		platform = platformOf(*host);
		controller->flush();
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		controller->setUserCancel(false);
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		messenger.reset();
		HeadlessTest::TearDown();
	}

	void post(int32 kind, const Point& point, uint16 buttons, int16 modifiers)
	{
		Point where = point;
		viewer->localToWindow(where);
		controller->postMouse(platform, kind, where.x, where.y, buttons, modifiers);
	}
	// Pressed at the first step, each further step (a move, or a posted job) reaching the tracking
	// loop one pass after the other, released where the last move went (with its modifiers).
	// Steps are in viewer coordinates.
	void gesture(const std::vector<Step>& path)
	{
		if(path.empty())
			return;
		controller->advanceTime(2000);
		const Step& first = path.front();
		post(Record::kMove, Point(first.x, first.y), 0, first.modifiers);
		controller->processAll();
		Step release = path.back();
		release.job = nullptr;
		for(auto step = path.rbegin(); step != path.rend(); ++step)
			if(!step->job)
			{
				release = *step;
				break;
			}
		std::vector<Step> steps(path.begin() + 1, path.end());
		steps.push_back(release);
		Point origin(0, 0);
		viewer->localToWindow(origin);
		auto feeder = owned(new PathFeeder([&](size_t index) {
			const Step& step = steps[index];
			// A job takes an event's place: it runs in the pass that handles it.
			if(step.job)
				return controller->postJob(step.job);
			const bool up = index + 1 == steps.size();
			// A job may have closed the window: the release still comes, nowhere in particular.
			const bool live = host && host->isWindowLive();
			controller->postMouse(live ? platform : nullptr, up ? Record::kUp : Record::kMove, step.x + origin.x,
			                      step.y + origin.y, 1, step.modifiers);
		}));
		for(size_t i = 0; i < steps.size(); ++i)
		{
			// The messenger takes the message over.
			auto* message = new FMessage("Step");
			message->setInt("Step", int64(i));
			FMessenger::instance()->postMessage(feeder, message, false, int32(i));
			++feeder->pending;
		}
		post(Record::kDown, Point(first.x, first.y), 1, first.modifiers);
		controller->processAll();
		// A loop that ended early leaves steps behind: they are fed out, so that the button is up
		// again and nothing reaches a later test.
		for(int32 guard = 0; feeder->pending > 0 && guard < 1000; ++guard)
		{
			FMessenger::instance()->deliverMessages();
			controller->processAll();
		}
	}

	std::unique_ptr<FMessenger> messenger;
	IPtr<UWindow> host;
	RectViewer* viewer = nullptr;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

} // namespace Quillmark::ManipulatorTesting
