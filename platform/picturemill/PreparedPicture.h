#pragma once
// The tree librsvg gets for a document, and what the counting of its cost learns on the way:
// the document itself, or a copy without what the generator cannot count (references to other
// documents, embedded images it cannot read or that would exceed the bound), every embedded image
// named by the format its bytes are in; the images' costs; and what its style sheets can set.

#include "archive/xml/XmlDocument.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::PictureMill {

// The larger and the smaller of two numbers, NaN when either is: an unknown size stays unknown.
inline double maxOf(double a, double b)
{
	return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? b : a);
}

inline double minOf(double a, double b)
{
	return std::isnan(a) || std::isnan(b) ? NAN : (b < a ? b : a);
}

// A dash array's period and its dashes in one period (a list of odd length repeats); no dashes
// for "none" or a list librsvg does not draw (negative, all zero); NaN for lengths relative to
// what the counting does not know.
std::pair<double, double> dashArray(const std::string& value);

// What the document's style sheets can set: a property only where its name is written (escapes
// are refused), filters as long as the longest list of functions a declaration gives, dashes as
// short as the shortest dash array.
struct StyleSheets
{
	bool present = false;
	std::string refusal;
	std::set<std::string> words;
	double mostFilterFunctions = 1;
	double shortestDashPeriod = INFINITY;
	double mostDashes = 0;

	bool mention(const char* word) const { return present && words.count(word); }
	void read(const std::string& css);
};

// An embedded image as the counting sees it: its size and the passes of each drawing of it.
struct ImageFacts
{
	double width = 0, height = 0;
	double drawPasses = 0;
};

struct PreparedPicture
{
	IPtr<Xml::Element> copy;
	Xml::Element* root = nullptr;
	std::map<const Xml::Element*, ImageFacts> images;
	// Decoding every different image once.
	double decodePasses = 0;
	double decodePixels = 0;
	StyleSheets styles;
	std::vector<std::string> leftOut;
};

// The document's tree left as it is, or copied and changed: the document itself may be drawn by
// other threads at once.
PreparedPicture preparePicture(Xml::Element* root);

} // namespace Quillmark::PictureMill
