/*
 * Turns colour ids into colours by mixing the scene colour with one of two end colours, as far as
 * the id's level and the contrast say. Mixed colours are kept in a memo, so whatever changes scene
 * colour, ends or contrast has to call forgetDerived. Custom colours are looked up before the memo
 * and need no such call. Colour 0 and modes 0 and 1 are requests to follow the application scene,
 * resolved when they are set.
 */
#include "gui/appui/colors/Algorithm.h"

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/ColorConversions.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Quillmark::AppUI::Colors {

namespace AlgorithmDetail {

// How far each colour id lies from the scene colour (per cent; above 100 counts as 100) and
// towards which end (positive or negative).
constexpr int8 kLevels[Algorithm::kColorCount] = {
    0,   0,   80,  -25, 25,  0,   25,  25,  50,  80,  // 0
    30,  0,   -20, 10,  0,   80,  40,  0,   35,  80,  // 10
    70,  80,  30,  15,  25,  95,  25,  95,  95,  15,  // 20
    80,  30,  10,  25,  80,  30,  -80, -25, 25,  10,  // 30
    15,  40,  -20, -10, 80,  30,  -80, 80,  15,  -80, // 40
    -20, 80,  15,  70,  5,   15,  25,  25,  80,  80,  // 50
    30,  60,  80,  80,  30,  60,  -25, -10, -5,  25,  // 60
    25,  80,  30,  40,  80,  80,  30,  40,  -15, -15, // 70
    -5,  5,   5,   80,  30,  70,  20,  5,   40,  40,  // 80
    80,  30,  80,  30,  80,  80,  30,  0,   80,  30,  // 90
    70,  20,  30,  70,  70,  80,  30,  70,  20,  5,   // 100
    40,  20,  10,  10,  80,  80,  30,  25,  25,  5,   // 110
    10,  10,  80,  0,   5,   80,  5,   80,  0,   5,   // 120
    80,  5,   30,  10,  80,  80,  30,  80,  80,  30,  // 130
    80,  55,  0,   30,  90,  -30, 35,  0,   80,  50,  // 140
    15,  5,   60,  25,  80,  -20, 80,  50,  25,  80,  // 150
    20,  80,  45,  70,  25,  25,  70,  0,   20,  10,  // 160
    80,  10,  5,   -35, 80,  65,  65,  40,  0,   -30, // 170
    -40, 80,  25,  0,   10,  5,   80,  90,  90,  -80, // 180
    60,  90,  60,  30,  75,  60,  20,  10,  20,  15,  // 190
    80,  80,  30,  50,  -10, 30,  80,  -30, -35, 5,   // 200
    5,   35,  10,  10,  5,   5,   95,  85,  85,  75,  // 210
    25,  80,  40,  80,  -80, 30,  -50, 60,  -50, 10,  // 220
    127,                                              // 230
};

uint32 standardColor(GTK::StandardColor index)
{
	return GTK::Color(index).toARGB();
}

} // namespace AlgorithmDetail

int32 Algorithm::levelOf(uint16 id)
{
	return id < kColorCount ? AlgorithmDetail::kLevels[id] : 0;
}

uint32 deriveColor(int32 level, uint32 scene, uint32 positiveEnd, uint32 negativeEnd, float contrast)
{
	// The contrast bends the level along a power curve that leaves 0 and 1 where they are. At
	// contrast 0.5 the level stays as it is. For level 25, contrast 1 gives o = 0 and p = 4, so t
	// becomes 1 - 0.75^4, about 0.68; contrast 0 also gives p = 4, but t becomes 0.25^4, about
	// 0.004.
	double t = std::clamp(std::fabs(level / 100.0), 0.0, 1.0);
	const double o = std::clamp(1.0 - double(contrast), 0.0, 1.0);
	const double r = o - 0.5;
	const double p = std::fabs(r) * 2 * 3 + 1;
	if(std::fabs(r) > 2.220446049250313e-16)
	{
		if(o < 0.5)
			t = 1 - std::pow(1 - t, p);
		else if(o > 0.5)
			t = std::pow(t, p);
	}
	const uint32 end = level > 0 ? positiveEnd : negativeEnd;
	return mixColors(end, scene, t);
}

void Algorithm::setSceneColor(uint32 color)
{
	if(color == sceneColor)
		return;
	if(color == 0)
		color = AppScene::instance()->getSceneColor();
	sceneColor = color;
	forgetDerived();
}

void Algorithm::setSceneMode(int32 newMode)
{
	if(newMode == mode)
		return;
	// The cast turns negative modes into large numbers, so they miss this branch and reach the
	// default case with gold and green.
	if(uint32(newMode) <= 1)
	{
		newMode = AppScene::instance()->getSceneMode();
		if(newMode < 3)
			newMode = 2;
	}
	mode = newMode;
	switch(mode)
	{
	case 2:
	case 4:
		positiveEnd = 0xFFFFFFFFu;
		negativeEnd = 0xFF000000u;
		break;
	case 3:
		positiveEnd = 0xFF000000u;
		negativeEnd = 0xFFFFFFFFu;
		break;
	default:
		positiveEnd = AlgorithmDetail::standardColor(GTK::kGoldColor);
		negativeEnd = AlgorithmDetail::standardColor(GTK::kGreenColor);
		break;
	}
	forgetDerived();
}

void Algorithm::setContrast(float newContrast)
{
	// The comparison is with the stored contrast, so a series of tiny steps still takes effect
	// once they add up to about 0.01.
	if(!std::isfinite(newContrast) || std::fabs(contrast - newContrast) < 0.01f)
		return;
	contrast = newContrast;
	forgetDerived();
}

uint32 Algorithm::getColor(uint16 id)
{
	// Zero can stand for "none" because setCustomColor stores no colour with alpha 0.
	if(uint32 custom = getCustomColor(id))
		return custom;
	if(id >= kColorCount)
		return 0;
	if(!derivedKnown.test(id))
	{
		derived[id] = deriveColor(AlgorithmDetail::kLevels[id], sceneColor, positiveEnd, negativeEnd, contrast);
		derivedKnown.set(id);
	}
	return derived[id];
}

void CustomAlgorithm::setCustomColor(uint16 id, uint32 color)
{
	if(color < 0x01000000u)
		customColors.erase(id);
	else
		customColors[id] = color;
}

uint32 CustomAlgorithm::getCustomColor(uint16 id)
{
	if(customColors.empty())
		return 0;
	auto found = customColors.find(id);
	return found == customColors.end() ? 0 : found->second;
}

AppAlgorithm::AppAlgorithm()
{
	// A colour other than 0 and a mode above 1 are required here: the others would ask the
	// application scene, whose algorithm may be this very object, still under construction.
	setSceneColor(labToRgb(LAB::Color{210.0f, 50.0f, 50.0f, 1.0f}));
	setSceneMode(2);
	setContrast(0.5f);
}

AlgorithmIdentity::AlgorithmIdentity()
{
	static std::atomic<uint64> last{0};
	// Relaxed order is enough, as the numbers must differ but order no other memory. Number 0 is
	// not given out.
	number = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 getSecondContrastColor(IAlgorithm& algorithm)
{
	return algorithm.getSceneMode() == 3 ? 0xFFFFFFFFu : 0xFF000000u;
}

TemporarySceneColor::TemporarySceneColor(IAlgorithm* algorithm, uint32 color) : algorithm(algorithm)
{
	if(!algorithm)
		return;
	savedColor = algorithm->getSceneColor();
	savedMode = algorithm->getSceneMode();
	algorithm->setSceneColor(color);
	// The colour is read back instead of using the argument, because colour 0 has been replaced by
	// the application's.
	algorithm->setSceneMode(perceivedLightness(algorithm->getSceneColor()) > 0.42f ? 3 : 2);
}

TemporarySceneColor::~TemporarySceneColor()
{
	if(!algorithm)
		return;
	algorithm->setSceneColor(savedColor);
	algorithm->setSceneMode(savedMode);
}

} // namespace Quillmark::AppUI::Colors
