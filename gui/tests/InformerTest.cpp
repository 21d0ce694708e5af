// Notices go to the installed handler, or to the recording sink while there is none; the
// placement setters keep the option bits.

#include "gui/views/Informer.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace InformerTesting {

struct CountingHandler : UI::Informer::IHandler
{
	void show(UI::Informer::Kind kind, const UI::Informer::Message& message) override
	{
		lastKind = kind;
		++shown;
	}
	UI::Informer::Kind lastKind = UI::Informer::Kind::kText;
	int32 shown = 0;
};

} // namespace InformerTesting

TEST(InformerTest, PlacementSettersKeepOptionsAndZeroMeansCentredOnTheZone)
{
	using UI::Informer::Message;
	Message message(String("Saved"));
	EXPECT_EQ(message.getEffectivePlacement(), 260);
	message.addOption2().setPlacement1().addOption4().setPlacement4();
	EXPECT_EQ(message.placement, 0x604);
	EXPECT_EQ(message.setPlacement2().placement, 0x602);
	EXPECT_EQ(message.width, 400);
}

TEST(InformerTest, RecordingSinkUntilAHandlerIsInstalled)
{
	using namespace UI::Informer;
	clearRecordedMessages();
	inform(Message(String("one")).setDuration(1400));
	informMessage(Message(String("two")));
	ASSERT_EQ(getRecordedMessages().size(), 2u);
	EXPECT_EQ(getRecordedMessages()[0].kind, Kind::kText);
	EXPECT_EQ(getRecordedMessages()[0].message.duration, 1400);
	EXPECT_EQ(String(getRecordedMessages()[1].message.text).compare(String("two")), 0);

	InformerTesting::CountingHandler handler;
	EXPECT_EQ(setHandler(&handler), nullptr);
	informView(Message(static_cast<UView*>(nullptr)));
	EXPECT_EQ(handler.shown, 1);
	EXPECT_EQ(handler.lastKind, Kind::kView);
	EXPECT_EQ(getRecordedMessages().size(), 2u);
	EXPECT_EQ(setHandler(nullptr), &handler);

	// The sink keeps only the most recent notices.
	for(int index = 0; index < 100; ++index)
		inform(Message(String("many")));
	EXPECT_EQ(getRecordedMessages().size(), 64u);
	clearRecordedMessages();
}

} // namespace Quillmark
