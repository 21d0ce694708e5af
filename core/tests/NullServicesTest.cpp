/*
 * Checks what the service accessors answer when nothing is registered, and how they switch to a
 * registered service and back. The fixture gives each test a fresh root context and binds the
 * accessors to it; tests then put borrowed records of stack objects into its registry. Fakes for
 * the dialog, the wait status and the event queue record or steer the calls. The last test stands
 * apart from the fixture and covers the application identity of the process.
 */
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "core/ICommandLine.h"
#include "core/IResourceManager.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "core/WaitStatus.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;

namespace {

class NullServicesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		root = Core::createAppContext();
		rebind();
	}
	void TearDown() override
	{
		// The fresh root replaces the one whose records point to objects of the test, which are
		// gone by now. Binding again has to follow it, or the accessors would stay with the old
		// root.
		Core::createAppContext();
		rebind();
	}
	// Points every accessor at the current root context again.
	static void rebind()
	{
		Alert::getDialog(true);
		Model::getWaitStatus(true);
		Core::getComponent<Model::IEventQueue, Model::NoEventQueue>(true);
		Core::getComponent<Resource::IManager, Model::NoResourceManager>(true);
	}
	Core::IAppContext* root = nullptr;
};

TEST_F(NullServicesTest, WithNothingRegisteredEveryAccessorAnswersHarmlessly)
{
	// Starts as true to prove that show writes false when no dialog is there to answer.
	bool suppressed = true;
	EXPECT_FALSE(Alert::askWarning(u"Move?", u"No", u"Yes"));
	EXPECT_FALSE(Alert::askCritical(u"Delete?", u"No", u"Yes"));
	EXPECT_EQ(Alert::show(Alert::kWarning, u"Text", u"OK", nullptr, nullptr, &suppressed), -1);
	EXPECT_FALSE(suppressed);
	Alert::showError(u"Failed");

	Model::ICommandLine* commandLine = Model::getCommandLine();
	EXPECT_EQ(commandLine->count(), 0);
	// A failed find gives end, which equals begin as long as there are no arguments.
	EXPECT_EQ(commandLine->find("--std_time"), commandLine->end());
	EXPECT_EQ(commandLine->begin(), commandLine->end());

	Resource::OpenResult resource = Resource::getManager()->open(u"picture", 3);
	EXPECT_EQ(resource.value, 0);
	EXPECT_EQ(resource.object, nullptr);

	EXPECT_FALSE(Model::getWaitStatus()->isWaiting());
	// The two null objects differ here: the null queue disowns the calling thread, while the null
	// worker claims it.
	EXPECT_FALSE(Model::getEventQueue()->isQueueThread());
	EXPECT_TRUE(Model::getNoQueueWorker()->isWorkerThread());
}

TEST_F(NullServicesTest, NoEventQueueNeitherTakesNorRunsJobs)
{
	int runs = 0;
	Model::JobPtr job = Model::makeJob([&] { runs++; });
	// A queue that accepted the job would empty the holder. This one leaves it, so the caller's
	// reset drops the job without running it.
	Model::getEventQueue()->post(job);
	EXPECT_NE(job, nullptr); // stays with the caller's holder
	EXPECT_FALSE(Model::getEventQueue()->perform(job));
	EXPECT_NE(job, nullptr);
	job.reset();
	EXPECT_EQ(runs, 0);
}

TEST_F(NullServicesTest, AJobQueueOnTheNullWorkerPerformsAtOnce)
{
	// The null worker counts the calling thread as its own, so perform runs the job inside the
	// call instead of handing it over.
	Threading::JobQueue queue(Model::getNoQueueWorker());
	int runs = 0;
	Model::JobPtr job = Model::makeJob([&] { runs++; });
	EXPECT_TRUE(queue.perform(job));
	EXPECT_EQ(runs, 1);
}

struct RecordingDialog : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		// Copies the texts, so they can be checked after the call that carried them has returned.
		seen.push_back({configuration.kind, configuration.message, configuration.firstButton,
		                configuration.secondButton, configuration.showSuppression});
		Alert::Result result;
		result.answer = 1;
		result.suppressionState = 1;
		return result;
	}
	struct Seen
	{
		int32 kind;
		std::u16string message, first, second;
		uint8 suppression;
	};
	std::vector<Seen> seen;
};

TEST_F(NullServicesTest, RegisteredDialogIsUsedUntilItIsRemoved)
{
	RecordingDialog dialog;
	// Kept for comparison: once the record is removed, the same fallback object must answer again.
	Alert::IDialog* before = Alert::getDialog();
	// Needs no new binding, since the accessors already look at this root.
	root->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&dialog));
	EXPECT_EQ(Alert::getDialog(), &dialog);

	// Answer 1 is the first button.
	EXPECT_TRUE(Alert::askWarning(u"Move?", u"Yes", u"No"));
	bool suppressed = false;
	// Passing a place for the suppression state makes the dialog offer the choice; askWarning
	// passes none, so its record shows 0. Missing button texts arrive as empty strings.
	EXPECT_EQ(Alert::show(Alert::kInformational, u"Note", nullptr, nullptr, nullptr, &suppressed), 1);
	EXPECT_TRUE(suppressed);
	ASSERT_EQ(dialog.seen.size(), 2u);
	EXPECT_EQ(dialog.seen[0].kind, Alert::kWarning);
	EXPECT_EQ(dialog.seen[0].second, u"No");
	EXPECT_EQ(dialog.seen[0].suppression, 0);
	EXPECT_EQ(dialog.seen[1].first, u"");
	EXPECT_EQ(dialog.seen[1].suppression, 1);

	root->registry().remove("Alert::IDialog");
	EXPECT_EQ(Alert::getDialog(), before);
	EXPECT_EQ(Alert::show(Alert::kWarning, u"Text"), -1);
}

struct FakeWaitStatus : Model::IWaitStatus
{
	bool isWaiting() override { return waiting; }
	void setWaiting(bool value) override
	{
		waiting = value;
		sets++;
	}
	void refresh() override { refreshes++; }
	bool waiting = false;
	int sets = 0;
	int refreshes = 0;
};

struct MainThreadEventQueue : Model::NoEventQueue
{
	// The scope acts only on the thread of the queue, and the null queue it derives from answers
	// false.
	bool isQueueThread() override { return true; }
};

TEST_F(NullServicesTest, WaitStatusScopeHidesAndRestores)
{
	FakeWaitStatus status;
	MainThreadEventQueue events;
	root->registry().set(Core::makeBorrowedRecord<Model::IWaitStatus>(&status));
	root->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&events));

	status.waiting = true;
	{
		// Entering sets waiting to false and leaving sets it back to true, which makes two sets. A
		// scope that restores the state does not refresh.
		Model::WaitStatusScope scope(false, false, false);
		EXPECT_FALSE(status.waiting);
	}
	EXPECT_TRUE(status.waiting);
	EXPECT_EQ(status.refreshes, 0);

	{
		// With the second argument true the state is left alone, so leaving restores nothing and
		// refreshes instead.
		Model::WaitStatusScope keep(false, true, false);
		EXPECT_TRUE(status.waiting);
	}
	EXPECT_EQ(status.sets, 2); // nothing restored by the keeping scope
	EXPECT_EQ(status.refreshes, 1);

	status.waiting = false;
	{
		// Waiting is already off, so there is nothing to hide or to restore, and leaving only
		// refreshes.
		Model::WaitStatusScope hidden(false, false, false);
	}
	EXPECT_EQ(status.sets, 2);
	EXPECT_EQ(status.refreshes, 2);

	{
		// The third argument suppresses that refresh.
		Model::WaitStatusScope noRefresh(false, false, true);
	}
	EXPECT_EQ(status.refreshes, 2);
}

TEST_F(NullServicesTest, WaitStatusScopeDoesNothingOffTheQueueThread)
{
	FakeWaitStatus status;
	status.waiting = true;
	// No event queue is registered here, so the null queue denies the thread and the scope neither
	// sets nor refreshes.
	root->registry().set(Core::makeBorrowedRecord<Model::IWaitStatus>(&status));
	{
		Model::WaitStatusScope scope(false, false, false);
	}
	EXPECT_EQ(status.sets, 0);
	EXPECT_EQ(status.refreshes, 0);
}

TEST(ApplicationIdentityTest, IsSetOnlyOnce)
{
	EXPECT_EQ(getApplicationIdentity().companyName, "Quillmark");
	setApplicationIdentityOnce("Shelfwright", "1.12.0", "1.12", "Quillmark");
	// The first call has fixed the identity for the whole process, so this one changes none of the
	// fields read below.
	setApplicationIdentityOnce("Other", "2", "2", "Else");
	EXPECT_EQ(getApplicationIdentity().productName, "Shelfwright");
	EXPECT_EQ(getApplicationIdentity().version, "1.12.0");
	EXPECT_EQ(getApplicationIdentity().companyName, "Quillmark");
}

} // namespace
