#pragma once
// The colour derivation: every colour an AppUI view paints is asked for by a colour id, which a
// fixed table turns into a signed level between the scene colour and one of two end colours.
// The scene colour, the mode (dark or light) and the contrast of the algorithm decide the
// result; a customisable algorithm lets single ids carry fixed colours.

#include "base/Types.h"

#include <array>
#include <bitset>
#include <unordered_map>

namespace Quillmark::AppUI::Colors {

class IAlgorithm
{
public:
	// Colour 0 takes the application scene's colour.
	virtual void setSceneColor(uint32 color) = 0;
	virtual uint32 getSceneColor() = 0;
	virtual int32 getSceneMode() = 0;
	virtual void setSceneMode(int32 mode) = 0;
	// Changes below 0.01, and contrasts that are not finite, are ignored.
	virtual void setContrast(float contrast) = 0;
	virtual float getContrast() = 0;
	virtual uint32 getColor(uint16 id) = 0;
	virtual uint32 getColorById(uint16 id) = 0;
	virtual void setCustomColor(uint16 id, uint32 color) = 0;
	virtual uint32 getCustomColor(uint16 id) = 0;
	virtual uint32 getPositiveEnd() = 0;
	virtual uint32 getNegativeEnd() = 0;
	virtual ~IAlgorithm() = default;
};

// A number no other algorithm of the process ever gets, also not one made later at the same
// address: caches keyed by it never serve a dead algorithm's entries to a new one. A copy is
// another algorithm and takes a number of its own.
class AlgorithmIdentity
{
public:
	AlgorithmIdentity();
	AlgorithmIdentity(const AlgorithmIdentity&) : AlgorithmIdentity() {}
	AlgorithmIdentity& operator=(const AlgorithmIdentity&) { return *this; }

	uint64 get() const { return number; }

private:
	uint64 number;
};

class Algorithm : public IAlgorithm
{
public:
	// Ids 0 to 230 have a level.
	static constexpr uint16 kColorCount = 231;

	// Starts at 1.
	uint64 getIdentity() const { return identity.get(); }

	void setSceneColor(uint32 color) override;
	uint32 getSceneColor() override { return sceneColor; }
	int32 getSceneMode() override { return mode; }
	void setSceneMode(int32 newMode) override;
	void setContrast(float newContrast) override;
	float getContrast() override { return contrast; }
	// A custom colour first; then the derived colour (0 for an id without a level).
	uint32 getColor(uint16 id) override;
	uint32 getColorById(uint16 id) override { return getColor(id); }
	// A plain algorithm keeps no custom colours.
	void setCustomColor(uint16 id, uint32 color) override {}
	uint32 getCustomColor(uint16 id) override { return 0; }
	uint32 getPositiveEnd() override { return positiveEnd; }
	uint32 getNegativeEnd() override { return negativeEnd; }

	// The signed level of an id; 0 beyond the table.
	static int32 levelOf(uint16 id);

protected:
	// Empties the memo of derived colours.
	void forgetDerived() { derivedKnown.reset(); }

private:
	uint32 sceneColor = 0;
	uint32 positiveEnd = 0;
	uint32 negativeEnd = 0;
	int32 mode = 0;
	float contrast = 0.5f;
	std::array<uint32, kColorCount> derived{};
	std::bitset<kColorCount> derivedKnown;
	AlgorithmIdentity identity;
};

class CustomAlgorithm : public Algorithm
{
public:
	// A colour without alpha removes the id's custom colour.
	void setCustomColor(uint16 id, uint32 color) override;
	uint32 getCustomColor(uint16 id) override;

private:
	std::unordered_map<uint16, uint32> customColors;
};

// The application algorithm: scene colour 0xFF008BA0, mode Dark, contrast 0.5.
class AppAlgorithm : public CustomAlgorithm
{
public:
	AppAlgorithm();
};

// The colour that contrasts most with the scene: opaque white in light mode (3), else opaque black.
uint32 getSecondContrastColor(IAlgorithm& algorithm);

// The colour of a level between the scene colour and an end, after the contrast curve.
uint32 deriveColor(int32 level, uint32 scene, uint32 positiveEnd, uint32 negativeEnd, float contrast);

// Paints with a scene colour of its own for as long as it lives: light or dark mode follows the
// colour's lightness, and the algorithm's colour and mode come back at the end of the scope.
class TemporarySceneColor
{
public:
	TemporarySceneColor(IAlgorithm* algorithm, uint32 color);
	~TemporarySceneColor();
	TemporarySceneColor(const TemporarySceneColor&) = delete;
	TemporarySceneColor& operator=(const TemporarySceneColor&) = delete;

private:
	IAlgorithm* algorithm;
	uint32 savedColor = 0;
	int32 savedMode = 0;
};

} // namespace Quillmark::AppUI::Colors
