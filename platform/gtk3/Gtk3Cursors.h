#pragma once
// The mouse cursors on GDK: the toolkit's standard cursors by GDK's cursor names, and custom
// cursors from the bitmap that suits the display's scale (else the nearest).

#include "platform/gtk3/Gtk3EventHandler.h"
#include "ui/platform/CursorCreatorBase.h"

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Cursor : public CountedPlatformObject<IMouseCursor, IGtk3Cursor>
{
public:
	// Takes over the cursor's reference.
	explicit Gtk3Cursor(GdkCursor* cursor) : cursor(cursor) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	GdkCursor* getGdkCursor() override { return cursor; }

private:
	~Gtk3Cursor() override;
	GdkCursor* cursor;
};

class Gtk3CursorCreator : public CursorCreatorBase
{
public:
	using CursorCreatorBase::CursorCreatorBase;

	// Null without bitmaps or when GDK makes none.
	IMouseCursor* createCursor() override;
};

class Gtk3MouseCursorFactory : public IMouseCursorFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	IMouseCursor* createCursor(const char8* name) override;
	IMouseCursorCreator* createCursorCreator(Geometry::IntSize size, Geometry::IntPoint hotSpot) override;

	// GDK's name for a standard cursor number; the arrow ("default") for numbers it lacks.
	static const char8* gdkCursorName(int32 number);
};

} // namespace Quillmark::UI::Platform::Gtk3
