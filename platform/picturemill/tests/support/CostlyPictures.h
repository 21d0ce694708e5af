#pragma once
// Pictures whose drawing costs far more than their few bytes, at the largest sizes the bitmap
// bound allows: blurred rectangles over a picture 32767 by 2048 (one of them in 197 bytes, eight
// in some 750) and 2,000 translucent rectangles over one of 8192 by 8192. The tests and the
// benchmark of the drawing's bound share them.

#include <string>

namespace Quillmark::PictureMill::CostlyPictures {

inline std::string blurredRectangles(int count)
{
	std::string bytes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32767" height="2048">)"
	                    R"(<filter id="f"><feGaussianBlur stdDeviation="40"/></filter>)";
	for(int i = 0; i < count; i++)
		bytes += "<rect" + (count == 1 ? std::string() : " x=\"" + std::to_string(i * 2000) + "\"") + " width=\"" +
		         (count == 1 ? std::string("32767") : "16000") + "\" height=\"" + (count == 1 ? std::string("2048") : "1500") +
		         "\" fill=\"#c" + std::to_string(i) + "4\" filter=\"url(#f)\"/>";
	return bytes + "</svg>";
}

inline std::string translucentRectangles()
{
	std::string bytes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8192" height="8192">)";
	for(int i = 0; i < 2000; i++)
		bytes += "<rect x=\"" + std::to_string(i % 40 * 100) + "\" y=\"" + std::to_string(i / 40 * 80) +
		         "\" width=\"4096\" height=\"4096\" fill=\"#2060c0\" fill-opacity=\"0.5\"/>";
	return bytes + "</svg>";
}

// One opaque rectangle over the whole picture: the plainest drawing of that size.
inline std::string flatPicture(int width, int height)
{
	return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
	       std::to_string(height) + "\"><rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
	       "\" fill=\"#c04\"/></svg>";
}

} // namespace Quillmark::PictureMill::CostlyPictures
