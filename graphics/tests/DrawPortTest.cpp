/*
 * Checks what a port sends to its device, and when, by comparing the text log of a recording
 * device. Values set on the port are held back until a drawing call or applyState needs them, and
 * values the device already has are not repeated. Taking the log also empties it, so each
 * comparison covers just the calls since the previous take. The text test adds a face with fixed
 * metrics, so the expected boxes can be worked out by hand.
 */
#include "graphics/gtk/DrawPort.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include <gtest/gtest.h>

namespace Quillmark::GTK {
namespace {

using Log = std::vector<std::string>;
using Testing::RecordingDrawDevice;

TEST(DrawPorts, ANewPortDrawsNothingUntilItHasAClip)
{
	RecordingDrawDevice device;
	DrawPort port(&device);
	// The stroke state and the empty clip still reach the device; it is the line itself that is
	// missing from the log.
	port.strokeLine(0, 0, 10, 10);
	EXPECT_EQ(device.take(), (Log{"width 1", "stroke FF000000", "style 0 0", "antialias on", "clip 0,0,0,0"}));
	port.setClipRect(0, 0, 100, 100);
	port.strokeLine(0, 0, 10, 10);
	EXPECT_EQ(device.take(), (Log{"clip 0,0,100,100", "line 0,0 10,10"}));
	// Unchanged values are not sent again; a fill sends the fill colour only.
	port.strokeLine(1, 1, 2, 2);
	port.drawRect(Graphics::kDrawFill, {0, 0, 5, 5});
	EXPECT_EQ(device.take(), (Log{"line 1,1 2,2", "fill FF000000", "rect 0,0,5,5 2"}));
	// A list of lines takes the stroke state once and sends every segment.
	port.setStrokeColor(0xFFFF0000);
	const DrawPort::Segment segments[] = {{{0, 0}, {1, 0}}, {{2, 2}, {3, 3}}};
	port.strokeLines(segments, 2);
	EXPECT_EQ(device.take(), (Log{"stroke FFFF0000", "line 0,0 1,0", "line 2,2 3,3"}));

	// A clip outside the clip bound is empty and disables drawing.
	port.setClipBound(0, 0, 50, 50);
	// The bound ends at 50 and this clip starts at 60, so they share no area. The log below holds
	// the clip alone because the black fill was already sent.
	port.setClipRect(60, 60, 10, 10);
	EXPECT_EQ(port.getState().clip.width, 0);
	port.drawRect(Graphics::kDrawFill, {0, 0, 5, 5});
	EXPECT_EQ(device.take(), (Log{"clip 0,0,0,0"}));
}

TEST(DrawPorts, EqualValuesChangeNothing)
{
	RecordingDrawDevice device;
	DrawPort port(&device);
	port.setClipRect(0, 0, 10, 10);
	// Sends the pending stroke and fill values, and the take drops their entries, so the checks
	// below see just what the later setters cause.
	port.applyState(Graphics::kDrawFillAndStroke);
	device.take();
	port.setLineWidth(1.0);
	// 1e-17 is far below the spacing of doubles near 1.0 (about 2.2e-16), so the sum is exactly
	// 1.0.
	port.setLineWidth(1.0 + 1e-17);
	port.setStrokeColor(0xFF000000);
	port.setAntialias(true);
	DashPattern solid; // the record the port started with
	port.setLineStyle(solid);
	EXPECT_EQ(port.getState().changes & ~DrawPort::kClipChanged, 0u);
	// Dash records compare only their first `count` lengths, the count clamped to 12.
	DashPattern wild;
	wild.count = 1000;
	port.setLineStyle(wild);
	// Index 11 is the last one inside the clamp, so this record differs from the previous one.
	// Both were set before any drawing, hence a single style entry.
	wild.lengths[11] = 5;
	port.setLineStyle(wild);
	port.strokeLine(0, 0, 1, 1);
	EXPECT_EQ(device.take(), (Log{"style 0 12", "line 0,0 1,1"}));
}

TEST(DrawPorts, RestoreResendsAndUnmatchedSavesAreRestored)
{
	RecordingDrawDevice device;
	{
		DrawPort port(&device);
		port.setClipRect(0, 0, 10, 10);
		port.applyState(Graphics::kDrawFillAndStroke);
		port.restoreState(); // no save: nothing happens
		EXPECT_EQ(device.take(), (Log{"width 1", "stroke FF000000", "style 0 0", "fill FF000000", "antialias on", "clip 0,0,10,10"}));

		port.saveState();
		// Red never reaches the device, as nothing is drawn before the restore. Stroke colour,
		// style and fill colour are sent again afterwards although the port holds their old
		// values.
		port.setStrokeColor(0xFFFF0000);
		port.restoreState();
		port.drawRect(Graphics::kDrawFillAndStroke, {0, 0, 1, 1});
		EXPECT_EQ(device.take(), (Log{"save", "restore", "stroke FF000000", "style 0 0", "fill FF000000", "rect 0,0,1,1 3"}));

		port.saveState();
		port.saveState();
		port.saveState();
		device.take();
	}
	EXPECT_EQ(device.take(), (Log{"restore", "restore", "restore"}));
}

TEST(DrawPorts, TransformsKeepTheClipBoundInTheNewSpace)
{
	RecordingDrawDevice device;
	DrawPort port(&device);
	port.setClipBound(0, 0, 100, 100);
	// Maps x to 2x + 10, so the bound goes through the inverse: its left edge becomes (0 - 10) / 2
	// = -5, its right edge (100 - 10) / 2 = 45, and the width 50.
	port.concatTransform({2, 0, 0, 2, 10, 0});
	const Graphics::RectF& bound = port.getState().clipBound;
	EXPECT_EQ(bound.x, -5);
	EXPECT_EQ(bound.width, 50);
	EXPECT_EQ(port.getTransform().a, 2);
	// A singular matrix leaves the bound as it was.
	port.concatTransform({0, 0, 0, 0, 0, 0});
	EXPECT_EQ(port.getState().clipBound.width, 50);

	// When the device does not report its transform, the port answers a = 1 instead of failing.
	device.reportsTransform = false;
	EXPECT_EQ(port.getTransform().a, 1);
}

// A face of fixed metrics; the recording device does not look at it.
struct FixedFace : Graphics::IFontFace
{
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// The counts are constants, so releasing the face never destroys it and it can live on the
	// stack.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	Graphics::IFontDescription* getDescription() override { return nullptr; }
	tresult getMetrics(Graphics::FontMetrics& m, Graphics::IDrawDevice*) override
	{
		m.ascent = 8;
		m.descent = 2;
		return ResultOk;
	}
	float getSize() override { return 10; }
	int32 getFlags() override { return 0; }
	tresult getTextWidth(const char16*, int32 length, double& width) override
	{
		width = 5.0 * length;
		return ResultOk;
	}
};

TEST(DrawPorts, TextNeedsAFaceAndIsNarrowedByTheInset)
{
	FixedFace face; // outlives the port, which holds it
	RecordingDrawDevice device;
	DrawPort port(&device);
	port.setClipRect(0, 0, 100, 100);
	port.drawString(u"x", 1, 1, 4, {0, 0, 50, 20});
	EXPECT_EQ(device.take(), (Log{}));

	port.setFontFace(&face);
	port.setTextColor(0xFF00FF00);
	// The inset of 4 is taken from the left and right but not from the height: x = 0 + 4 and width
	// = 50 - 2 * 4 = 42.
	port.drawString(u"hé", 1, 2, 4, {0, 0, 50, 20});
	port.drawString(u"ab", 2, 7, 0, {0, 0, 50, 20});
	// The point is on the baseline: top = 20 - 8 (ascent) = 12, width = 3 * 5 = 15, height = 8 + 2
	// = 10.
	port.drawString(u"abc", Graphics::PointF{10, 20});
	EXPECT_EQ(device.take(), (Log{"antialias on", "clip 0,0,100,100", "text hé 4,0,42,20 FF00FF00 9",
	                              "text ab 0,0,50,20 FF00FF00 2", "text abc 10,12,15,10 FF00FF00 0"}));
}

TEST(DrawPorts, DrawingWithTheDeviceSavesAndRestores)
{
	RecordingDrawDevice device;
	DrawPort port(&device);
	port.setClipRect(0, 0, 10, 10);
	int32 calls = 0;
	// The pending state goes out before the save, so the port's own values survive the restore
	// that follows the callback.
	port.drawWithDrawDevice(Graphics::kDrawFill, [&](Graphics::IDrawDevice& d) {
		calls++;
		d.drawLine({0, 0}, {1, 1});
	});
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(device.take(), (Log{"fill FF000000", "antialias on", "clip 0,0,10,10", "save", "line 0,0 1,1", "restore"}));
	// A clip of zero width is empty even with a height of 5, so the callback is not run and the
	// count stays at 1.
	port.setClipRect(20, 20, 0, 5);
	port.drawWithDrawDevice(Graphics::kDrawFill, [&](Graphics::IDrawDevice&) { calls++; });
	EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace Quillmark::GTK
