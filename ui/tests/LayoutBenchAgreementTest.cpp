/*
 * Lays out the benchmark scenes and checks that each item is visible and has the rectangle
 * computed by the plain loop for the same scene.
 */
#include "bench/LayoutScenes.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Bench::LayoutScenes;

namespace {

void expectSameRectangles(const UI::Layout::Output& output, void (*plain)(std::vector<Geometry::Rect>&))
{
	std::vector<Geometry::Rect> rects;
	plain(rects);
	// Checked before the loop, which uses one index for both lists.
	ASSERT_EQ(output.scene.count(), rects.size());
	EXPECT_TRUE(output.valid);
	size_t differing = 0;
	for(size_t i = 0; i < rects.size(); i++)
		if(output.scene[i].bounds != rects[i] || !output.scene[i].visible)
		{
			// Reports the first mismatch by index and just counts the others, so a large scene
			// does not flood the log.
			if(differing++ == 0)
				ADD_FAILURE() << "first difference at item " << i;
		}
	EXPECT_EQ(differing, 0u);
}

} // namespace

// What the layout benchmarks compare against is what the layouts place.
TEST(LayoutBenchAgreementTest, EachLayoutPlacesWhatItsPlainLoopPlaces)
{
	expectSameRectangles(flowScene().measureAndArrange(), &plainFlow);
	expectSameRectangles(gridScene().measureAndArrange(), &plainGrid);
	expectSameRectangles(wrapScene().measureAndArrange(), &plainWrap);
}
