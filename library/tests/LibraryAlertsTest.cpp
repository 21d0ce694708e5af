// The operations' alerts: texts and buttons reach the service as given, and its answers come
// back counted from 1, with 0 for a closed alert and for none shown.

#include "library/LibraryAlerts.h"
#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

TEST(LibraryAlerts, AnswersCountFromOneAndTheCheckBoxComesBack)
{
	EXPECT_EQ(WQD::answerFromService(-1), WQD::kNoButton);
	EXPECT_EQ(WQD::answerFromService(0), WQD::kNoButton);
	EXPECT_EQ(WQD::answerFromService(1), 1);
	EXPECT_EQ(WQD::answerFromService(3), 3);
	EXPECT_EQ(WQD::answerFromService(4), WQD::kNoButton);

	ScriptedAlerts alerts;
	alerts.then("Retry").then("Open 'Security & Privacy'-Settings").then("OK", true).then("");
	EXPECT_EQ(WQD::runAlert(Alert::kCritical, "Lib cannot be moved.\n", "Retry", "Ok", "Open 'Security & Privacy'-Settings"), 1);
	EXPECT_EQ(WQD::runAlert(Alert::kCritical, "again", "Retry", "Ok", "Open 'Security & Privacy'-Settings"), 3);
	bool suppress = false;
	EXPECT_EQ(WQD::runAlert(Alert::kCritical, "Moving Lib might overwrite\n'\xc3\xa9.kpxsound'!", "OK", "Cancel", "", &suppress), 1);
	EXPECT_TRUE(suppress);
	EXPECT_EQ(WQD::runAlert(Alert::kWarning, "closed", "Cancel", "Move to Trash"), WQD::kNoButton);
	// Nothing scripted: the alert is closed.
	EXPECT_EQ(WQD::runAlert(Alert::kWarning, "unscripted", "OK"), WQD::kNoButton);

	std::vector<ShownAlert> shown = alerts.alerts();
	ASSERT_EQ(shown.size(), 5u);
	EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Retry", "Ok", "Open 'Security & Privacy'-Settings"}));
	EXPECT_FALSE(shown[0].offeredSuppression);
	EXPECT_EQ(shown[2].message, "Moving Lib might overwrite\n'\xc3\xa9.kpxsound'!");
	EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"OK", "Cancel"}));
	EXPECT_TRUE(shown[2].offeredSuppression);
	EXPECT_EQ(shown[3].kind, Alert::kWarning);
}

// A message that names a file whose name is no UTF-8 is shown whole, its odd bytes as U+FFFD.
TEST(LibraryAlerts, AMessageNamingAFileThatIsNoUtf8IsShownWhole)
{
	ScriptedAlerts alerts;
	alerts.then("OK");
	EXPECT_EQ(WQD::runAlert(Alert::kCritical, "Move '/a/x\xff\xfe.kpxsound' to '/b' failed!\n\xc3\xa9\xc3", "OK"), 1);
	ASSERT_EQ(alerts.alerts().size(), 1u);
	EXPECT_EQ(alerts.alerts()[0].message,
	          "Move '/a/x\xEF\xBF\xBD\xEF\xBF\xBD.kpxsound' to '/b' failed!\n\xc3\xa9\xEF\xBF\xBD");
}

// A failed move's alert names what can be done about its own cause: the rights only where
// they are the cause, the administrator never to root, and nothing more where nothing here
// could change the cause.
TEST(LibraryAlerts, AFailedMovesAdviceFollowsItsCause)
{
	const std::string stays = "The containers that were not moved stay where they were.";
	const std::string again = "\nThen move the library again.";
	const struct
	{
		const char* error;
		WQD::FailureCause cause;
		std::string forAUser;
		std::string forRoot;
	} cases[] = {
	    {"Move '/a/x.kpxsound' to '/b' failed!\nuser nobody may not write in '/b'", WQD::FailureCause::kRights,
	     stays + "\nMake sure that\n- all files permissions allow read and write access: the administrator can change the "
	             "rights of a file or folder that you may not read or write." + again,
	     stays + "\nMake sure that\n- all files permissions allow read and write access." + again},
	    {"Move '/a/x.kpxsound' to '/b' failed!\n'/b' lies on a volume that is mounted read-only", WQD::FailureCause::kReadOnly,
	     stays + "\nThe administrator can mount the volume for writing." + again, stays + "\nMount the volume for writing." + again},
	    {"Move '/a/x.kpxsound' to '/b' failed!\nThe destination cannot be written.", WQD::FailureCause::kReadOnly,
	     stays + "\nThe administrator can mount the volume for writing." + again, stays + "\nMount the volume for writing." + again},
	    {"Move '/a/x.kpxsound' to '/b' failed!\nThe destination is full.", WQD::FailureCause::kFull,
	     stays + "\nMake room on the destination's volume." + again, stays + "\nMake room on the destination's volume." + again},
	    {"Move '/a/x.kpxsound' to '/b' failed!\nFile of same name already exists at destination!", WQD::FailureCause::kInTheWay,
	     stays + "\nMove the file in the way elsewhere." + again, stays + "\nMove the file in the way elsewhere." + again},
	    {"Move '/a/x.kpxsound' to '/b' failed!\n'/a/x.kpxsound' belongs to another user", WQD::FailureCause::kOwner, stays, stays},
	    {"Move '/a/x.kpxsound' to '/b' failed!\n'/a/x.kpxsound' belongs to root", WQD::FailureCause::kOwner, stays, stays},
	    {"no trash takes '/a/x.kpxsound': Permission denied", WQD::FailureCause::kNoTrash, stays, stays},
	    {"Move '/a/x.kpxsound' to '/b' failed!\nCan not read source file!", WQD::FailureCause::kOther, stays, stays},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.error);
		EXPECT_EQ(WQD::moveFailureAdvice(c.cause, false), c.forAUser);
		EXPECT_EQ(WQD::moveFailureAdvice(c.cause, true), c.forRoot);
		EXPECT_EQ(WQD::moveFailureAdvice(c.cause, true).find("administrator"), std::string::npos);
	}
}

// The system's error numbers name the causes the alerts advise on; any other is none of them.
TEST(LibraryAlerts, AnErrorNumberNamesItsCause)
{
	const std::pair<int, WQD::FailureCause> cases[] = {
	    {EROFS, WQD::FailureCause::kReadOnly}, {ENOSPC, WQD::FailureCause::kFull},  {EDQUOT, WQD::FailureCause::kFull},
	    {EEXIST, WQD::FailureCause::kInTheWay}, {EACCES, WQD::FailureCause::kRights}, {EPERM, WQD::FailureCause::kRights},
	    {ENOENT, WQD::FailureCause::kOther},    {0, WQD::FailureCause::kOther}};
	for(const auto& [error, cause] : cases)
		EXPECT_EQ(WQD::causeOfError(error), cause) << error;
}
