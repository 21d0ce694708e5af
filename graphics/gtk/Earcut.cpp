/*
 * Cuts a ring of points into triangles. A Triangulator links the points into a circular list with
 * a fixed turning direction, drops points that add no area and puts the ring on a job stack.
 * Clipping ears takes rings from that stack; a ring without ears is pushed again with a higher
 * pass, first filtered, then cured, and is at last split into two rings that start over at pass 0.
 * One deque owns the nodes, and removal only unlinks them, so pointers to removed nodes stay
 * usable.
 */
#include "graphics/gtk/Earcut.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Quillmark::GTK {

namespace EarcutDetail {

// Rings longer than this are searched through the z-order index.
constexpr size_t kHashThreshold = 80;

// One vertex of a circular ring. Once indexed it is also in a second list, ordered by z and ending
// in null on both sides. The index is the point's position in the input; the copies made by
// splitPolygon share it, so code that asks for the same point compares indices, not addresses.
struct Node
{
	uint32 index;
	double x, y;
	Node* prev = nullptr;
	Node* next = nullptr;
	int32 z = 0;
	Node* prevZ = nullptr;
	Node* nextZ = nullptr;
	bool steiner = false;
};

// Meant for a single run: nodes and the index scale are not reset when one starts.
class Triangulator
{
public:
	explicit Triangulator(std::vector<uint32>& triangles) : triangles(triangles) {}

	void run(const double* coordinates, size_t count);

private:
	// A ring waiting to be cut, named by one of its nodes. The pass tells what was already tried:
	// 0 nothing, 1 filtering, 2 curing crossings.
	struct Job
	{
		Node* ear;
		int32 pass;
	};

	Node* insert(uint32 index, double x, double y, Node* last);
	static void remove(Node* node);
	Node* filterPoints(Node* start, Node* end = nullptr);
	void cut(Node* ear, int32 pass);
	bool isEar(Node* ear) const;
	bool isEarHashed(Node* ear) const;
	Node* cureLocalIntersections(Node* start);
	void splitEarcut(Node* start);
	Node* splitPolygon(Node* a, Node* b);
	void indexCurve(Node* start);
	static Node* sortLinked(Node* list);
	int32 zOrder(double x, double y) const;

	// Twice the signed area of the corner at q. In the rings built here a convex corner is
	// negative: (0,0), (1,0), (1,1) gives -1. Zero means the three points are on one line.
	static double area(const Node* p, const Node* q, const Node* r)
	{
		return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
	}
	static bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }
	// Points on the border count as inside.
	static bool pointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py)
	{
		return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
		       (bx - px) * (cy - py) >= (cx - px) * (by - py);
	}
	static int32 sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
	// Answers correctly only when q is already known to be on the line through p and r, since it
	// compares just the bounding box.
	static bool onSegment(const Node* p, const Node* q, const Node* r)
	{
		return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
		       q->y >= std::min(p->y, r->y);
	}
	static bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2);
	static bool intersectsPolygon(const Node* a, const Node* b);
	static bool locallyInside(const Node* a, const Node* b);
	static bool middleInside(const Node* a, const Node* b);
	static bool isValidDiagonal(const Node* a, const Node* b);

	std::vector<uint32>& triangles;
	std::deque<Node> nodes; // stable addresses
	std::vector<Job> jobs;
	double minX = 0, minY = 0, invSize = 0;
};

Node* Triangulator::insert(uint32 index, double x, double y, Node* last)
{
	Node* p = &nodes.emplace_back(Node{index, x, y});
	if(!last)
	{
		p->prev = p;
		p->next = p;
	}
	else
	{
		p->next = last->next;
		p->prev = last;
		last->next->prev = p;
		last->next = p;
	}
	return p;
}

void Triangulator::remove(Node* p)
{
	p->next->prev = p->prev;
	p->prev->next = p->next;
	if(p->prevZ)
		p->prevZ->nextZ = p->nextZ;
	if(p->nextZ)
		p->nextZ->prevZ = p->prevZ;
}

void Triangulator::run(const double* coordinates, size_t count)
{
	if(count < 3)
		return;
	double signedArea = 0;
	for(size_t i = 0, j = count - 1; i < count; j = i++)
	{
		// Checked before a node is made, since a NaN would make the later comparisons meaningless.
		if(!std::isfinite(coordinates[2 * i]) || !std::isfinite(coordinates[2 * i + 1]))
			return;
		signedArea += (coordinates[2 * j] - coordinates[2 * i]) * (coordinates[2 * i + 1] + coordinates[2 * j + 1]);
	}
	// Finite but huge coordinates can still overflow the sum.
	if(!std::isfinite(signedArea))
		return;
	// The ring is linked so that it turns the way the ear test expects.
	Node* last = nullptr;
	// The square (0,0), (1,0), (1,1), (0,1) sums to 2 and is linked in input order; the same
	// square listed the other way round is linked backwards. Either way convex corners get a
	// negative area.
	if(signedArea > 0)
		for(size_t i = 0; i < count; i++)
			last = insert(uint32(i), coordinates[2 * i], coordinates[2 * i + 1], last);
	else
		for(size_t i = count; i-- > 0;)
			last = insert(uint32(i), coordinates[2 * i], coordinates[2 * i + 1], last);
	// A ring that repeats its first point at the end loses the copy. The unlinked node keeps its
	// own next pointer, which the step to last->next relies on.
	if(last && equals(last, last->next))
	{
		remove(last);
		last = last->next;
	}
	Node* outer = filterPoints(last);
	// One or two nodes left mean that the ring had no area.
	if(!outer || outer->next == outer->prev)
		return;

	if(count > kHashThreshold)
	{
		double maxX = minX = coordinates[0], maxY = minY = coordinates[1];
		for(size_t i = 1; i < count; i++)
		{
			minX = std::min(minX, coordinates[2 * i]);
			minY = std::min(minY, coordinates[2 * i + 1]);
			maxX = std::max(maxX, coordinates[2 * i]);
			maxY = std::max(maxY, coordinates[2 * i + 1]);
		}
		double size = std::max(maxX - minX, maxY - minY);
		// Scales the longer side of the bounding box to 32767, so that zOrder gets 15 bits for
		// each axis. While invSize is 0, as for short rings, cut uses the plain isEar scan.
		invSize = size != 0 && std::isfinite(size) ? 32767 / size : 0;
	}

	// An explicit stack instead of recursion, so that a split ring of many points cannot
	// exhaust the call stack.
	jobs.push_back({outer, 0});
	while(!jobs.empty())
	{
		Job job = jobs.back();
		jobs.pop_back();
		cut(job.ear, job.pass);
	}
}

// Removes repeated points and points on a straight line between their neighbours, from start up to
// end or once around. The node returned is still in the ring, while start may not be, so callers
// must go on with the result.
Node* Triangulator::filterPoints(Node* start, Node* end)
{
	if(!start)
		return start;
	if(!end)
		end = start;
	Node* p = start;
	bool again;
	do
	{
		again = false;
		if(!p->steiner && (equals(p, p->next) || area(p->prev, p, p->next) == 0))
		{
			remove(p);
			// Steps back, because the removal can make the previous point redundant as well, and
			// moves the end so that the walk goes round again from there.
			p = end = p->prev;
			if(p == p->next)
				break;
			again = true;
		}
		else
			p = p->next;
	} while(again || p != end);
	return end;
}

// Clips ears until two nodes are left. For the square 0, 1, 2, 3 entered at node 3, it writes 2,
// 3, 0, goes on at node 1 and writes 0, 1, 2.
void Triangulator::cut(Node* ear, int32 pass)
{
	if(!ear)
		return;
	// Later passes work on the same ring, whose z-order links remove has kept up to date, so only
	// pass 0 builds them.
	if(pass == 0 && invSize != 0)
		indexCurve(ear);
	// Every cut moves the stop mark, so reaching it means a full round without an ear.
	Node* stop = ear;
	while(ear->prev != ear->next)
	{
		Node* prev = ear->prev;
		Node* next = ear->next;
		if(invSize != 0 ? isEarHashed(ear) : isEar(ear))
		{
			triangles.insert(triangles.end(), {prev->index, ear->index, next->index});
			remove(ear);
			// Skipping the next vertex leads to fewer sliver triangles.
			ear = next->next;
			stop = next->next;
			continue;
		}
		ear = next;
		if(ear == stop)
		{
			// No ear left: filter points and try again, then cure small self-intersections,
			// then split the ring in two.
			if(pass == 0)
				jobs.push_back({filterPoints(ear), 1});
			else if(pass == 1)
				jobs.push_back({cureLocalIntersections(filterPoints(ear)), 2});
			else
				splitEarcut(ear);
			return;
		}
	}
}

bool Triangulator::isEar(Node* ear) const
{
	const Node* a = ear->prev;
	const Node* b = ear;
	const Node* c = ear->next;
	if(area(a, b, c) >= 0)
		return false; // reflex
	// The corner is an ear when no other reflex or straight vertex is in its triangle; convex
	// vertices found there do not block it.
	for(const Node* p = ear->next->next; p != ear->prev; p = p->next)
		if(pointInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) && area(p->prev, p, p->next) >= 0)
			return false;
	return true;
}

bool Triangulator::isEarHashed(Node* ear) const
{
	const Node* a = ear->prev;
	const Node* b = ear;
	const Node* c = ear->next;
	if(area(a, b, c) >= 0)
		return false;
	double minTX = std::min({a->x, b->x, c->x}), minTY = std::min({a->y, b->y, c->y});
	double maxTX = std::max({a->x, b->x, c->x}), maxTY = std::max({a->y, b->y, c->y});
	// Interleaved values do not fall when x or y grows, so every point in the triangle's bounding
	// box has a z between those of its two extreme corners. Points outside the box can be in that
	// range too, hence the exact test in blocks.
	int32 minZ = zOrder(minTX, minTY), maxZ = zOrder(maxTX, maxTY);
	const Node* p = ear->prevZ;
	const Node* n = ear->nextZ;
	auto blocks = [&](const Node* q) {
		return q != ear->prev && q != ear->next && pointInTriangle(a->x, a->y, b->x, b->y, c->x, c->y, q->x, q->y) &&
		       area(q->prev, q, q->next) >= 0;
	};
	// Goes outwards from the ear on both sides at once, as near neighbours in z order tend to be
	// near in the plane; the two loops after it finish the side that is left.
	while(p && p->z >= minZ && n && n->z <= maxZ)
	{
		if(blocks(p) || blocks(n))
			return false;
		p = p->prevZ;
		n = n->nextZ;
	}
	for(; p && p->z >= minZ; p = p->prevZ)
		if(blocks(p))
			return false;
	for(; n && n->z <= maxZ; n = n->nextZ)
		if(blocks(n))
			return false;
	return true;
}

// Looks for four nodes in a row, a, p, p->next and b, where the first and last edges cross. It
// writes the triangle a, p, b and takes out the two middle nodes, which joins a to b.
Node* Triangulator::cureLocalIntersections(Node* start)
{
	Node* p = start;
	do
	{
		Node* a = p->prev;
		Node* b = p->next->next;
		if(!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) && locallyInside(b, a))
		{
			triangles.insert(triangles.end(), {a->index, p->index, b->index});
			remove(p);
			// The removed p still points to its old successor, so p->next names the second node to
			// unlink.
			remove(p->next);
			p = start = b;
		}
		p = p->next;
	} while(p != start);
	return filterPoints(p);
}

// Tries pairs of nodes until one gives a valid diagonal. When none does, no job is pushed and the
// rest of this ring gives no triangles.
void Triangulator::splitEarcut(Node* start)
{
	Node* a = start;
	do
	{
		for(Node* b = a->next->next; b != a->prev; b = b->next)
		{
			if(a->index != b->index && isValidDiagonal(a, b))
			{
				Node* c = splitPolygon(a, b);
				a = filterPoints(a, a->next);
				c = filterPoints(c, c->next);
				// Both halves start at pass 0 so that they get a fresh z-order index; the copied
				// nodes are in none yet.
				jobs.push_back({c, 0});
				jobs.push_back({a, 0});
				return;
			}
		}
		a = a->next;
	} while(a != start);
}

// Links a straight to b and closes the other side with copies of both. Splitting 0 to 5 between 1
// and 4 leaves 0, 1, 4, 5 and makes 1, 2, 3, 4 from the copies; the result is a node of that
// second ring.
Node* Triangulator::splitPolygon(Node* a, Node* b)
{
	Node* a2 = &nodes.emplace_back(Node{a->index, a->x, a->y});
	Node* b2 = &nodes.emplace_back(Node{b->index, b->x, b->y});
	Node* an = a->next;
	Node* bp = b->prev;
	a->next = b;
	b->prev = a;
	a2->next = an;
	an->prev = a2;
	b2->next = a2;
	a2->prev = b2;
	bp->next = b2;
	b2->prev = bp;
	return b2;
}

bool Triangulator::intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2)
{
	int32 o1 = sign(area(p1, q1, p2)), o2 = sign(area(p1, q1, q2));
	int32 o3 = sign(area(p2, q2, p1)), o4 = sign(area(p2, q2, q1));
	// Each segment's ends are on different sides of the other. The cases after this cover an end
	// that lies exactly on the other segment.
	if(o1 != o2 && o3 != o4)
		return true;
	return (o1 == 0 && onSegment(p1, p2, q1)) || (o2 == 0 && onSegment(p1, q2, q1)) ||
	       (o3 == 0 && onSegment(p2, p1, q2)) || (o4 == 0 && onSegment(p2, q1, q2));
}

bool Triangulator::intersectsPolygon(const Node* a, const Node* b)
{
	const Node* p = a;
	do
	{
		// Edges that touch a or b always meet the diagonal there and must not count as crossings.
		if(p->index != a->index && p->next->index != a->index && p->index != b->index && p->next->index != b->index &&
		   intersects(p, p->next, a, b))
			return true;
		p = p->next;
	} while(p != a);
	return false;
}

// Tells whether the line from a to b starts out into the ring. At a convex corner b must be
// between both edges; at a reflex one it is enough to be on the inner side of either.
bool Triangulator::locallyInside(const Node* a, const Node* b)
{
	return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
	                                     : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
}

// Casts a ray from the middle of the diagonal and flips the answer at each edge it meets; an odd
// number means inside.
bool Triangulator::middleInside(const Node* a, const Node* b)
{
	const Node* p = a;
	bool inside = false;
	double px = (a->x + b->x) / 2, py = (a->y + b->y) / 2;
	do
	{
		if(((p->y > py) != (p->next->y > py)) && p->next->y != p->y &&
		   (px < (p->next->x - p->x) * (py - p->y) / (p->next->y - p->y) + p->x))
			inside = !inside;
		p = p->next;
	} while(p != a);
	return inside;
}

// Neighbours are refused because the edge between them exists already. The area tests refuse a cut
// that would give only flat corners; the last case allows a diagonal of no length between two
// reflex corners at the same place.
bool Triangulator::isValidDiagonal(const Node* a, const Node* b)
{
	return a->next->index != b->index && a->prev->index != b->index && !intersectsPolygon(a, b) &&
	       ((locallyInside(a, b) && locallyInside(b, a) && middleInside(a, b) &&
	         (area(a->prev, a, b->prev) != 0 || area(a, b->prev, b) != 0)) ||
	        (equals(a, b) && area(a->prev, a, a->next) > 0 && area(b->prev, b, b->next) > 0));
}

int32 Triangulator::zOrder(double px, double py) const
{
	// Coordinates to 15-bit integers, then their bits interleaved.
	auto spread = [](uint32 v) {
		v = (v | (v << 8)) & 0x00FF00FF;
		v = (v | (v << 4)) & 0x0F0F0F0F;
		v = (v | (v << 2)) & 0x33333333;
		v = (v | (v << 1)) & 0x55555555;
		return v;
	};
	// Clamping keeps the conversion to an integer in range.
	uint32 x = uint32(std::clamp((px - minX) * invSize, 0.0, 32767.0));
	uint32 y = uint32(std::clamp((py - minY) * invSize, 0.0, 32767.0));
	// With x 3 and y 1, the bits spread to 5 and 2 and give 7. Two 15-bit values fill 30 bits, so
	// the result is never negative.
	return int32(spread(x) | (spread(y) << 1));
}

void Triangulator::indexCurve(Node* start)
{
	Node* p = start;
	do
	{
		// Zero stands for not computed yet; a point whose real value is 0 is just computed again.
		if(p->z == 0)
			p->z = zOrder(p->x, p->y);
		p->prevZ = p->prev;
		p->nextZ = p->next;
		p = p->next;
	} while(p != start);
	// The z list starts as a copy of the ring and is opened here, since the sort and the searches
	// stop at null.
	p->prevZ->nextZ = nullptr;
	p->prevZ = nullptr;
	// The new head is not needed: searches start from the ear's own links.
	sortLinked(p);
}

Node* Triangulator::sortLinked(Node* list)
{
	// Bottom-up merge sort of the z-order list.
	for(size_t inSize = 1;; inSize *= 2)
	{
		Node* p = list;
		list = nullptr;
		Node* tail = nullptr;
		size_t merges = 0;
		while(p)
		{
			merges++;
			Node* q = p;
			size_t pSize = 0;
			for(size_t i = 0; i < inSize && q; i++)
			{
				pSize++;
				q = q->nextZ;
			}
			size_t qSize = inSize;
			while(pSize > 0 || (qSize > 0 && q))
			{
				Node* e;
				if(pSize != 0 && (qSize == 0 || !q || p->z <= q->z))
				{
					e = p;
					p = p->nextZ;
					pSize--;
				}
				else
				{
					e = q;
					q = q->nextZ;
					qSize--;
				}
				if(tail)
					tail->nextZ = e;
				else
					list = e;
				e->prevZ = tail;
				tail = e;
			}
			p = q;
		}
		tail->nextZ = nullptr;
		if(merges <= 1)
			return list;
	}
}

} // namespace EarcutDetail

std::vector<uint32> earcut(const double* coordinates, size_t count)
{
	std::vector<uint32> triangles;
	// Point indices are stored as uint32, which limits the count.
	if(!coordinates || count >= size_t(UINT32_MAX))
		return triangles;
	EarcutDetail::Triangulator triangulator(triangles);
	triangulator.run(coordinates, count);
	return triangles;
}

} // namespace Quillmark::GTK
