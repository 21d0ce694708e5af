/*
 * Draws lines, shapes, paths, bitmaps, text and pictures through a cairo context, either onto a
 * bitmap or into a recording surface. Shape methods check their numbers, add to the context's path
 * and call finish, which fills and strokes the path and then empties it for the next call. Fill
 * colour, stroke colour and interpolation mode live in `states`, while transform, clip, line and
 * antialias settings live in cairo's own state; saveState and restoreState move both stacks
 * together. A recording device also keeps a mask of erased areas, and endRecording hands drawing
 * and mask to a Picture that drawPicture can paint. Refused input answers 2.
 */
#include "platform/flatcanvas/src/DrawDevice.h"

#include "platform/flatcanvas/DashPattern.h"
#include "platform/flatcanvas/IFontFace.h"
#include "platform/flatcanvas/src/Fonts.h"
#include "platform/flatcanvas/src/ImageBitmap.h"
#include "platform/flatcanvas/src/Path.h"
#include "platform/flatcanvas/src/Recording.h"

#include <cmath>
#include <numbers>

namespace Quillmark::Graphics::FlatCanvas {

namespace {

bool finite(PointF p)
{
	return std::isfinite(p.x) && std::isfinite(p.y);
}

bool finite(const RectF& r)
{
	return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Takes the matrix by value because cairo_matrix_invert writes the inverse over its argument. A
// matrix that flattens an axis, such as a scale of 0 by 1, has no inverse and answers false.
bool invertible(cairo_matrix_t m)
{
	return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
	       std::isfinite(m.x0) && std::isfinite(m.y0) && cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS;
}

// The fields map x' = a*x + c*y + tx and y' = b*x + d*y + ty; getTransform reads them back in the
// same order, so the two must change together.
cairo_matrix_t toCairo(const Transform& m)
{
	cairo_matrix_t matrix;
	cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
	return matrix;
}

void rectangle(cairo_t* context, const RectF& r)
{
	cairo_rectangle(context, r.x, r.y, r.width, r.height);
}

class FastLines : public Counted<IFastLines>
{
public:
	explicit FastLines(int32 count)
	{
		// The count is only a hint. Room for at most 65536 lines is reserved up front, so a huge
		// count costs little, and addLine can still grow the list past it. Zero and negative
		// counts reserve nothing.
		if(count > 0)
			lines.reserve(size_t(std::min(count, 1 << 16)));
	}
	tresult addLine(PointF from, PointF to) override
	{
		if(!finite(from) || !finite(to))
			return 2;
		lines.push_back({from, to});
		return ResultOk;
	}

	struct Line
	{
		PointF from, to;
	};
	std::vector<Line> lines;
};

class FastRects : public Counted<IFastRects>
{
public:
	explicit FastRects(int32 count)
	{
		// The same bounded hint as in FastLines.
		if(count > 0)
			rects.reserve(size_t(std::min(count, 1 << 16)));
	}
	tresult addRect(const RectF& rect) override
	{
		if(!finite(rect))
			return 2;
		rects.push_back(rect);
		return ResultOk;
	}

	std::vector<RectF> rects;
};

// True when filling takes every element that stroking does: each figure is marked filled and
// nothing but a new figure follows an ended one.
bool fillsWhatItStrokes(const std::vector<PathElement>& elements)
{
	// True between a figure's end and the next begin. The sequence begin, line, end, line answers
	// false at the last line; an empty list answers true.
	bool ended = false;
	for(const PathElement& e : elements)
	{
		if(e.kind == PathElement::kBegin)
		{
			if(!e.flag)
				return false;
			ended = false;
		}
		else if(ended)
			return false;
		else if(e.kind == PathElement::kEnd)
			ended = true;
	}
	return true;
}

template <class T>
T* ourBatch(FUnknown* batch)
{
	// Batches are only ever made by this library's devices; anything else is refused.
	return dynamic_cast<T*>(batch);
}

} // namespace

DrawDevice* DrawDevice::create(IPlatformBitmap* bitmap)
{
	cairo_surface_t* surface = surfaceOf(bitmap);
	if(!surface)
		return nullptr;
	cairo_t* context = cairo_create(surface);
	// cairo_create reports failure through the status of a context it still returns, so the failed
	// context has to be destroyed as well.
	if(cairo_status(context) != CAIRO_STATUS_SUCCESS)
	{
		cairo_destroy(context);
		return nullptr;
	}
	return new DrawDevice(bitmap, context);
}

DrawDevice::DrawDevice(IPlatformBitmap* bitmap, cairo_t* context) : target(bitmap), context(context)
{
	// Cairo's own default line width is 2.
	cairo_set_line_width(context, 1.0);
	cairo_set_font_options(context, textOptions());
	cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
}

DrawDevice* DrawDevice::createRecording(double width, double height)
{
	if(!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0)
		return nullptr;
	cairo_rectangle_t extents{0, 0, width, height};
	cairo_surface_t* drawn = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
	cairo_t* context = cairo_create(drawn);
	if(cairo_status(context) != CAIRO_STATUS_SUCCESS)
	{
		cairo_destroy(context);
		cairo_surface_destroy(drawn);
		return nullptr;
	}
	auto* device = new DrawDevice(nullptr, context);
	// The context holds its own reference to the surface. The device keeps the one from creation,
	// which the destructor or endRecording drops.
	device->recording = drawn;
	device->recordingSize = {0, 0, width, height};
	return device;
}

DrawDevice::~DrawDevice()
{
	cairo_destroy(context);
	if(erasing)
		cairo_destroy(erasing);
	if(recording)
		cairo_surface_destroy(recording);
}

Picture* DrawDevice::endRecording()
{
	if(!recording)
		return nullptr;
	// The picture is made while both contexts are alive: the mask is referenced only by the
	// erasing context, so destroying that one first would leave no mask to hand over.
	auto* picture = new Picture(recording, erasing ? cairo_get_target(erasing) : nullptr);
	cairo_destroy(context);
	if(erasing)
		cairo_destroy(erasing);
	cairo_surface_destroy(recording);
	// With these cleared, a second endRecording answers null, clearRect stops recording erasures
	// and the destructor does not release the surfaces again.
	recording = nullptr;
	erasing = nullptr;
	// Whatever comes later lands on a surface without pixels.
	static cairo_surface_t* const nothing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
	context = cairo_create(nothing);
	states = {State{}};
	// The new context has no saves, so a restoreState that belongs to a save made before the end
	// answers ResultFalse instead of reaching cairo.
	openSaves = 0;
	return picture;
}

tresult DrawDevice::drawPicture(IPicture* given)
{
	// Pictures are only ever made by this library's recording devices.
	auto* picture = dynamic_cast<Picture*>(given);
	if(!picture)
		return 2;
	const RectF& area = picture->bounds();
	if(!(area.width > 0 && area.height > 0))
		return ResultOk;
	cairo_save(context);
	// Painting a recording renders it into a scratch surface of the area painted: the clip
	// keeps that to what the picture touches.
	rectangle(context, area);
	cairo_clip(context);
	if(cairo_surface_t* erasedAreas = picture->getErased())
	{
		// DEST_OUT makes the target transparent where the mask is opaque. It comes before the
		// drawing is painted, so what was drawn after an erase in the recording stays visible.
		cairo_set_operator(context, CAIRO_OPERATOR_DEST_OUT);
		cairo_set_source_surface(context, erasedAreas, 0, 0);
		cairo_paint(context);
	}
	cairo_set_operator(context, CAIRO_OPERATOR_OVER);
	cairo_set_source_surface(context, picture->getDrawn(), 0, 0);
	cairo_paint(context);
	cairo_restore(context);
	return ResultOk;
}

// The colour is 0xAARRGGBB with straight alpha: 0x80FF0000 becomes red 1.0 at alpha 128/255, about
// 0.5.
void DrawDevice::setSource(uint32 color)
{
	cairo_set_source_rgba(context, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
	                      (color >> 24) / 255.0);
}

// The fill goes first, so the stroke covers the inner half of its width. The preserving calls keep
// the path for the second step, and the final new path drops it; a mode with neither bit just
// discards the path.
void DrawDevice::finish(int32 mode)
{
	if(mode & kDrawFill)
	{
		setSource(states.back().fillColor);
		cairo_fill_preserve(context);
	}
	if(mode & kDrawStroke)
	{
		setSource(states.back().strokeColor);
		cairo_stroke_preserve(context);
	}
	cairo_new_path(context);
}

tresult DrawDevice::drawLine(PointF from, PointF to)
{
	if(!finite(from) || !finite(to))
		return 2;
	cairo_move_to(context, from.x, from.y);
	cairo_line_to(context, to.x, to.y);
	finish(kDrawStroke);
	return ResultOk;
}

tresult DrawDevice::drawRect(const RectF& rect, int32 mode)
{
	if(!finite(rect))
		return 2;
	rectangle(context, rect);
	finish(mode);
	return ResultOk;
}

tresult DrawDevice::drawEllipse(const RectF& rect, int32 mode)
{
	if(!finite(rect))
		return 2;
	if(rect.width <= 0 || rect.height <= 0)
		return ResultOk;
	cairo_save(context);
	// Maps the unit circle onto the rectangle. For {10, 20, 40, 20} the scale is 20 by 10 and the
	// centre (30, 30), so the circle's point (1, 0) lands on (50, 30).
	if(!apply(rect.width / 2, rect.height / 2, rect.x + rect.width / 2, rect.y + rect.height / 2))
	{
		cairo_restore(context);
		return 2;
	}
	cairo_arc(context, 0, 0, 1, 0, 2 * std::numbers::pi);
	cairo_restore(context); // the path stays, the line width is not scaled
	finish(mode);
	return ResultOk;
}

tresult DrawDevice::drawPath(IGraphicsPath* path, int32 mode, int32)
{
	IPtr<IRecordedPath> recorded = queryAs<IRecordedPath>(path);
	if(!recorded)
		return 2;
	// Filled and stroked outlines (every gadget's) go to cairo once for both.
	if((mode & kDrawFill) && (mode & kDrawStroke) && fillsWhatItStrokes(recorded->elements()))
	{
		appendToCairo(context, recorded->elements(), false);
		finish(mode & (kDrawFill | kDrawStroke));
		return ResultOk;
	}
	// The two steps need separate paths here, because an unfilled figure or an element after an
	// ended one belongs to the stroke but not to the fill.
	if(mode & kDrawFill)
	{
		appendToCairo(context, recorded->elements(), true);
		finish(kDrawFill);
	}
	if(mode & kDrawStroke)
	{
		appendToCairo(context, recorded->elements(), false);
		finish(kDrawStroke);
	}
	return ResultOk;
}

// The caller must have set the surface as the source, under its own transform, and clipped to the
// target area, since the paint covers the whole clip. The filter and extend mode go onto that
// source pattern. Padding repeats the edge pixels, so smooth scaling does not fade the borders
// into transparency. An alpha that is not finite paints opaque; others are clamped to 0..1.
tresult DrawDevice::paintSurface(cairo_surface_t* surface, double alpha, bool repeat)
{
	cairo_pattern_t* pattern = cairo_get_source(context);
	cairo_pattern_set_filter(pattern, states.back().interpolation == kInterpolationNearest ? CAIRO_FILTER_NEAREST
	                                                                                        : CAIRO_FILTER_GOOD);
	cairo_pattern_set_extend(pattern, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
	cairo_paint_with_alpha(context, std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
	return ResultOk;
}

tresult DrawDevice::drawBitmap(IPlatformBitmap* bitmap, const RectF& destination, double alpha)
{
	cairo_surface_t* surface = surfaceOf(bitmap);
	if(!surface || !finite(destination))
		return 2;
	if(destination.width <= 0 || destination.height <= 0)
		return ResultOk;
	cairo_save(context);
	rectangle(context, destination);
	cairo_clip(context);
	// The clip is set before this scale, while the rectangle is still in the caller's units. A 200
	// by 100 bitmap drawn into {10, 10, 100, 50} is scaled by 0.5, and its far corner lands on
	// (110, 60). A bitmap with a side of 0 gives an infinite scale, which apply refuses.
	bool placed = apply(destination.width / cairo_image_surface_get_width(surface),
	                    destination.height / cairo_image_surface_get_height(surface), destination.x, destination.y);
	if(placed)
	{
		cairo_set_source_surface(context, surface, 0, 0);
		paintSurface(surface, alpha);
	}
	cairo_restore(context);
	return placed ? ResultOk : 2;
}

tresult DrawDevice::drawBitmapAt(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double alpha)
{
	return drawBitmapScaled(bitmap, source, destination, 1.0, alpha);
}

tresult DrawDevice::drawBitmapScaled(IPlatformBitmap* bitmap, const RectF& source, PointF destination, double scale,
                                     double alpha)
{
	cairo_surface_t* surface = surfaceOf(bitmap);
	if(!surface || !finite(source) || !finite(destination) || !std::isfinite(scale) || scale <= 0)
		return 2;
	if(source.width <= 0 || source.height <= 0)
		return ResultOk;
	cairo_save(context);
	cairo_rectangle(context, destination.x, destination.y, source.width, source.height);
	cairo_clip(context);
	// The source rectangle is in drawing units, each `scale` pixels wide. With scale 2, source x
	// 10 and destination x 100, the shift is 90 and pixel 20 lands on 20 / 2 + 90 = 100.
	bool placed = apply(1 / scale, 1 / scale, destination.x - source.x, destination.y - source.y);
	if(placed)
	{
		cairo_set_source_surface(context, surface, 0, 0);
		paintSurface(surface, alpha);
	}
	cairo_restore(context);
	return placed ? ResultOk : 2;
}

tresult DrawDevice::drawText(const char8* text, const RectF& rect, IFontFace* face, uint32 color, int32 flags)
{
	cairo_scaled_font_t* font = scaledFontOf(face);
	if(!text || !font || !finite(rect))
		return 2;
	// Characters the face's font lacks are drawn with the fallback fontconfig offers, on the
	// face's own baseline.
	const std::vector<TextRun> runs = textRunsOf(face, text);
	// All runs are measured before any is drawn, because centring and right alignment need the
	// total advance.
	std::vector<double> advances;
	double advance = 0;
	for(const TextRun& run : runs)
	{
		cairo_text_extents_t extents;
		cairo_scaled_font_text_extents(run.font, run.text.c_str(), &extents);
		advances.push_back(extents.x_advance);
		advance += extents.x_advance;
	}
	cairo_save(context);
	cairo_set_scaled_font(context, font);
	cairo_font_extents_t fontExtents;
	// Taken from the face's own font, so the baseline does not move when a run uses a fallback
	// font.
	cairo_font_extents(context, &fontExtents);
	double x = rect.x;
	// Centring wins over right alignment when both flags are set. Nothing clips the text to the
	// rectangle: text wider than it starts left of rect.x in both cases.
	if(flags & kTextCenterH)
		x += (rect.width - advance) / 2;
	else if(flags & kTextRight)
		x += rect.width - advance;
	// For y 10, height 30, ascent 12 and descent 4 the baseline is 22 at the top, 10 + 7 + 12 = 29
	// when centred and 36 at the bottom.
	double baseline = rect.y + fontExtents.ascent;
	if(flags & kTextCenterV)
		baseline = rect.y + (rect.height - fontExtents.ascent - fontExtents.descent) / 2 + fontExtents.ascent;
	else if(flags & kTextBottom)
		baseline = rect.y + rect.height - fontExtents.descent;
	setSource(color);
	double pen = x;
	for(size_t i = 0; i < runs.size(); i++)
	{
		cairo_set_scaled_font(context, runs[i].font);
		cairo_move_to(context, pen, baseline);
		cairo_show_text(context, runs[i].text.c_str());
		pen += advances[i];
	}
	if(face->getFlags() & kFaceUnderline)
	{
		double thickness = std::max(face->getSize() / 14.0, 0.5);
		cairo_rectangle(context, x, baseline + fontExtents.descent / 3, advance, thickness);
		cairo_fill(context);
	}
	// cairo_show_text leaves a current point, and cairo_restore does not bring back an earlier
	// path. Without this, the arc of a following drawEllipse would be joined to the text's end by
	// a line.
	cairo_new_path(context);
	cairo_restore(context);
	return ResultOk;
}

tresult DrawDevice::clearRect(const RectF& rect)
{
	if(!finite(rect))
		return 2;
	cairo_save(context);
	// CLEAR leaves transparent pixels whatever the source colour is; the restore brings the former
	// operator back.
	cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
	rectangle(context, rect);
	cairo_fill(context);
	cairo_restore(context);
	if(recording)
		recordErase(rect);
	return ResultOk;
}

void DrawDevice::recordErase(const RectF& rect)
{
	// The erased area, under the drawing's transform and clip, becomes opaque in the mask, made
	// with the first erase.
	if(!erasing)
	{
		cairo_rectangle_t extents{recordingSize.x, recordingSize.y, recordingSize.width, recordingSize.height};
		cairo_surface_t* mask = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, &extents);
		erasing = cairo_create(mask);
		// The context keeps the mask alive from here on, so the mask goes away with `erasing`
		// unless a picture has taken it.
		cairo_surface_destroy(mask);
	}
	cairo_matrix_t matrix;
	cairo_get_matrix(context, &matrix);
	cairo_identity_matrix(erasing);
	// The mask's clip is rebuilt for each erase, since the drawing's clip may have grown or moved
	// since the last one.
	cairo_reset_clip(erasing);
	cairo_set_matrix(erasing, &matrix);
	// The rectangles come in user space, which is why the mask takes over the matrix first. An
	// empty clip gives no rectangles, and clipping to that empty path lets nothing be erased.
	cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(context);
	if(clips->status == CAIRO_STATUS_SUCCESS)
	{
		for(int index = 0; index < clips->num_rectangles; index++)
		{
			const cairo_rectangle_t& clip = clips->rectangles[index];
			cairo_rectangle(erasing, clip.x, clip.y, clip.width, clip.height);
		}
	}
	else
	{
		// Cairo reports a failure for a clip that is not made of user space rectangles, for
		// example one set before a rotation; the clip's bounding box is used then.
		double left = 0, top = 0, right = 0, bottom = 0;
		cairo_clip_extents(context, &left, &top, &right, &bottom);
		cairo_rectangle(erasing, left, top, right - left, bottom - top);
	}
	cairo_rectangle_list_destroy(clips);
	cairo_clip(erasing);
	rectangle(erasing, rect);
	cairo_set_source_rgba(erasing, 0, 0, 0, 1);
	cairo_fill(erasing);
}

tresult DrawDevice::setAntialias(bool on)
{
	cairo_set_antialias(context, on ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	return ResultOk;
}

tresult DrawDevice::setStrokeColor(uint32 color)
{
	// Only remembered here: cairo has a single source for filling and stroking, so finish sets the
	// matching colour just before each step.
	states.back().strokeColor = color;
	return ResultOk;
}

tresult DrawDevice::setFillColor(uint32 color)
{
	states.back().fillColor = color;
	return ResultOk;
}

tresult DrawDevice::setLineWidth(double width)
{
	if(!std::isfinite(width))
		return 2;
	cairo_set_line_width(context, std::max(width, 0.0));
	return ResultOk;
}

tresult DrawDevice::setLineStyle(const GTK::DashPattern& style)
{
	static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
	// A cap outside 0..2 draws as butt, which also keeps the index inside the table.
	cairo_set_line_cap(context, caps[style.cap >= 0 && style.cap <= 2 ? style.cap : 0]);
	int32 count = style.usedCount();
	bool dashed = style.kind != GTK::DashPattern::kSolid && count > 0 && std::isfinite(style.offset);
	// Cairo refuses negative lengths and all-zero patterns (and then stops drawing): those
	// draw solid.
	double sum = 0;
	// Stops at the first bad length. {4, 2} stays dashed, {4, -2} clears `dashed`, and {0, 0}
	// passes the loop but fails the sum test below.
	for(int32 i = 0; dashed && i < count; i++)
	{
		dashed = std::isfinite(style.lengths[i]) && style.lengths[i] >= 0;
		sum += style.lengths[i];
	}
	if(dashed && sum > 0)
		cairo_set_dash(context, style.lengths, count, style.offset);
	else
		cairo_set_dash(context, nullptr, 0, 0);
	return ResultOk;
}

bool DrawDevice::apply(const cairo_matrix_t& matrix)
{
	// Cairo ends a context for good on a transform it cannot invert: such transforms are refused
	// before they reach it.
	cairo_matrix_t current, product;
	cairo_get_matrix(context, &current);
	cairo_matrix_multiply(&product, &matrix, &current);
	// Both are checked because two invertible transforms can have a product that is not: scaling
	// by 1e-200 twice underflows to 0. On false the context's transform is unchanged.
	if(!invertible(matrix) || !invertible(product))
		return false;
	cairo_transform(context, &matrix);
	return true;
}

bool DrawDevice::apply(double sx, double sy, double tx, double ty)
{
	cairo_matrix_t matrix;
	cairo_matrix_init(&matrix, sx, 0, 0, sy, tx, ty);
	return apply(matrix);
}

tresult DrawDevice::concatTransform(const Transform& matrix)
{
	return apply(toCairo(matrix)) ? ResultOk : 2;
}

tresult DrawDevice::getTransform(Transform& matrix)
{
	cairo_matrix_t m;
	cairo_get_matrix(context, &m);
	matrix = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
	return ResultOk;
}

// Replaces the current clip instead of intersecting with it; only restoreState brings the earlier
// one back. A negative side counts as 0, which clips everything away, where cairo would extend the
// rectangle the other way.
tresult DrawDevice::setClipRect(const RectF& rect)
{
	if(!finite(rect))
		return 2;
	cairo_reset_clip(context);
	rectangle(context, {rect.x, rect.y, std::max(rect.width, 0.0), std::max(rect.height, 0.0)});
	cairo_clip(context);
	return ResultOk;
}

tresult DrawDevice::saveState()
{
	cairo_save(context);
	// Copies the top entry so that the new level starts with the same colours and interpolation.
	// Each push here is matched with one cairo_save, and openSaves guards both stacks against a
	// surplus restore.
	states.push_back(states.back());
	openSaves++;
	return ResultOk;
}

tresult DrawDevice::restoreState()
{
	// Cairo ends a context for good on a restore without a save.
	if(openSaves == 0)
		return ResultFalse;
	cairo_restore(context);
	states.pop_back();
	openSaves--;
	return ResultOk;
}

IFastLines* DrawDevice::createFastLines(int32 count)
{
	return new FastLines(count);
}

tresult DrawDevice::drawFastLines(IFastLines* batch)
{
	FastLines* lines = ourBatch<FastLines>(batch);
	if(!lines)
		return 2;
	for(const FastLines::Line& line : lines->lines)
	{
		cairo_move_to(context, line.from.x, line.from.y);
		cairo_line_to(context, line.to.x, line.to.y);
	}
	// One stroke for the whole batch, so translucent lines do not darken where they cross. Each
	// line starts with its own move, so consecutive lines get caps and no joins.
	finish(kDrawStroke);
	return ResultOk;
}

IFastRects* DrawDevice::createFastRects(int32 count)
{
	return new FastRects(count);
}

tresult DrawDevice::drawFastRects(IFastRects* batch, int32 mode)
{
	FastRects* rects = ourBatch<FastRects>(batch);
	if(!rects)
		return 2;
	for(const RectF& rect : rects->rects)
		rectangle(context, rect);
	finish(mode);
	return ResultOk;
}

tresult DrawDevice::setInterpolationMode(int32 mode)
{
	// Any value other than nearest selects linear.
	states.back().interpolation = mode == kInterpolationNearest ? kInterpolationNearest : kInterpolationLinear;
	return ResultOk;
}

tresult DrawDevice::fillMesh(const float* vertices, int32 count)
{
	// The count is in floats, six for each triangle's three points: 14 floats give two triangles
	// and the last two are ignored.
	if(!vertices || count < 0)
		return 2;
	// Whole triangles only; one path, so that shared edges leave no seams.
	for(int32 i = 0; i + 6 <= count; i += 6)
	{
		const float* t = vertices + i;
		bool ok = true;
		for(int32 k = 0; k < 6; k++)
			ok = ok && std::isfinite(t[k]);
		// Skips just this triangle; the others are still filled.
		if(!ok)
			continue;
		cairo_move_to(context, t[0], t[1]);
		cairo_line_to(context, t[2], t[3]);
		cairo_line_to(context, t[4], t[5]);
		cairo_close_path(context);
	}
	finish(kDrawFill);
	return ResultOk;
}

tresult DrawDevice::drawPath(const DrawParameters& parameters)
{
	IPtr<Path> path = owned(new Path);
	IPtr<IGraphicsPathAccessor> accessor = owned(path->openAccessor());
	// The callable runs before the matrix is checked, so its side effects happen even when the
	// answer is 2.
	parameters.fill(*accessor);
	if(!invertible(toCairo(parameters.matrix)))
		return 2;
	if(parameters.mode & kDrawFill)
	{
		appendToCairo(context, path->elements(), true, &parameters.matrix);
		finish(kDrawFill);
	}
	if(parameters.mode & kDrawStroke)
	{
		appendToCairo(context, path->elements(), false, &parameters.matrix);
		finish(kDrawStroke);
	}
	return ResultOk;
}

tresult DrawDevice::fillWithPattern(IPlatformBitmap* bitmap, double scale, const RectF& rect)
{
	cairo_surface_t* surface = surfaceOf(bitmap);
	if(!surface || !finite(rect) || !std::isfinite(scale) || scale <= 0)
		return 2;
	cairo_save(context);
	rectangle(context, rect);
	cairo_clip(context);
	// Puts a tile's corner at the rectangle's corner. At scale 2 a 64 pixel bitmap repeats every
	// 32 units, and the clip cuts the tiles at the far edges.
	bool placed = apply(1 / scale, 1 / scale, rect.x, rect.y);
	if(placed)
	{
		cairo_set_source_surface(context, surface, 0, 0);
		paintSurface(surface, 1.0, true);
	}
	cairo_restore(context);
	return placed ? ResultOk : 2;
}

} // namespace Quillmark::Graphics::FlatCanvas
