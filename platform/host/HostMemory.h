#pragma once
// How the process's heaps grow.

#include <cstddef>

namespace Quillmark::Host {

// Every heap a thread makes starts with a megabyte to spare, and the main heap grows by one at
// a time, instead of a page and 128 KiB. Each growth of a heap takes the process's address-space
// lock: the first scan's threads, filling theirs page by page, queued for it some eight hundred
// times a run, behind each other and behind the drawing library being mapped beside them. Called
// first thing in main, before any thread starts. The start-up benchmark's plain scan calls it
// too: the two compare what the program does around the scan, not how their heaps grow.
void growHeapsByTheMegabyte();

// Makes the calling thread's heap ready for about `bytes` more at a few calls to the system. A
// thread's own heap (every thread's but the main one's) grows past its first megabyte by the
// page, each page a call that takes the process's address-space lock, which every other thread
// of the process then waits for as it touches new memory: a thread that will keep tens of
// megabytes (the scan's filing of 20,000 containers does) asks some ten thousand times. What
// is made ready stays the heap's, but costs no memory until it is used.
void reserveThreadHeap(size_t bytes);

} // namespace Quillmark::Host
