// The operations' alerts: texts and buttons reach the service as given, and its answers come
// back counted from 1, with 0 for a closed alert and for none shown.

#include "library/LibraryAlerts.h"
#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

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
