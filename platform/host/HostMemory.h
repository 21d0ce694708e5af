#pragma once
// How the process's heaps grow.

namespace Quillmark::Host {

// Every heap a thread makes starts with a megabyte to spare, and the main heap grows by one at
// a time, instead of a page and 128 KiB. Each growth of a heap takes the process's address-space
// lock: the first scan's threads, filling theirs page by page, queued for it some eight hundred
// times a run, behind each other and behind the drawing library being mapped beside them. Called
// first thing in main, before any thread starts. The start-up benchmark's plain scan calls it
// too: the two compare what the program does around the scan, not how their heaps grow.
void growHeapsByTheMegabyte();

} // namespace Quillmark::Host
