#pragma once
// Point lists and polygons whose bounding rectangle follows the points as they are added.

#include "core/ArrayList.h"
#include "core/Geometry.h"
#include "core/NonCopyable.h"

namespace Quillmark::Geometry {

template <class T>
class IVPoints : public Core::NonCopyable
{
public:
	virtual bool isEmpty() const = 0;
	// A null pointer and 0 when there are no points.
	virtual const VPoint<T>* getPoints(size_t& count) const = 0;
};

template <class T>
class IVPolygon : public IVPoints<T>
{
public:
	virtual const VRect<T>& getBounds() const = 0;
};

class Points : public IVPoints<double>
{
public:
	// Room for exactly `count` points when above 0.
	explicit Points(size_t count = 0) : points(count) {}
	Points(const Points& other) : IVPoints<double>(), points(other.points) {}
	Points(Points&& other) noexcept : IVPoints<double>(), points(std::move(other.points)) {}
	Points& operator=(const Points& other)
	{
		points = other.points;
		return *this;
	}
	Points& operator=(Points&& other) noexcept
	{
		points = std::move(other.points);
		return *this;
	}
	virtual ~Points() = default;

	void add(const Point& point) { points.add(point); }
	void translate(const Point& offset);
	void removeAll() { points.removeAll(); }
	size_t count() const { return points.count(); }
	Point& operator[](size_t index) { return points[index]; }
	const Point& operator[](size_t index) const { return points[index]; }

	bool isEmpty() const override { return points.isEmpty(); }
	const Point* getPoints(size_t& count) const override;

private:
	Structures::ArrayList<Point> points;
};

class Polygon : public IVPolygon<double>
{
public:
	// Bounds that every point joins: origin (32000, 32000), far corner (0, 0).
	static constexpr double kEmptyOrigin = 32000;

	explicit Polygon(size_t count = 8);
	// The rectilinear outline of a frame with tabs attached to its sides; no tabs, no points.
	Polygon(const Rect& frame, const Rect* tabs, size_t tabCount);
	Polygon(const Polygon& other) : IVPolygon<double>(), points(other.points), bounds(other.bounds) {}
	Polygon(Polygon&& other) noexcept : IVPolygon<double>(), points(std::move(other.points)), bounds(other.bounds) {}
	Polygon& operator=(const Polygon& other);
	Polygon& operator=(Polygon&& other) noexcept;
	virtual ~Polygon() = default;

	void moveTo(const Point& point);
	void addPoint(const Point& point);
	void clear();
	// The bounds stay as they are.
	void setPoint(size_t index, const Point& point);
	void extendBounds(const Point& point);
	// Moves the points, not the bounds.
	void translate(const Point& offset);
	void translate(double dx, double dy) { translate(Point{dx, dy}); }
	void updateBounds();
	void clip(const Rect& rect);

	bool isEmpty() const override { return points.isEmpty(); }
	const Point* getPoints(size_t& count) const override { return points.getPoints(count); }
	const Rect& getBounds() const override { return bounds; }
	size_t count() const { return points.count(); }
	const Point& operator[](size_t index) const { return points[index]; }

private:
	void setEmptyBounds();

	Points points;
	Rect bounds;
};

} // namespace Quillmark::Geometry
