/*
 * Ties a listener to one value: connecting registers the socket as the value's dependent, and
 * update passes changes through forward to the target or the callback. Both connect forms clear
 * the old link before storing the new one, so a connection carries one or the other. The value is
 * held as a plain pointer, so the link has to end when the value reports its destruction.
 */
#include "gui/appui/values/ValueSocket.h"

namespace Quillmark::AppUI::Values {

ValueSocket::ValueSocket(Binding::Value* source, CmObject* target) { connect(source, target); }

ValueSocket::ValueSocket(Binding::Value* source, Callback callback) { connect(source, std::move(callback)); }

ValueSocket::~ValueSocket() { disconnect(); }


void ValueSocket::attach(Binding::Value* newSource)
{
	source = newSource;
	if(source)
		source->addDependent(this);
}

void ValueSocket::connect(Binding::Value* newSource, Callback newCallback)
{
	if(source && source == newSource)
		return;
	disconnect();
	attach(newSource);
	if(source)
		callback = std::move(newCallback);
}

void ValueSocket::connect(Binding::Value* newSource, CmObject* newTarget)
{
	if(source && source == newSource)
		return;
	disconnect();
	attach(newSource);
	if(source)
		target = newTarget;
}

void ValueSocket::disconnect()
{
	if(source)
		source->removeDependent(this);
	source = nullptr;
	target = nullptr;
	callback = nullptr;
}

void ValueSocket::update(FUnknown* changed, int32 message)
{
	if(!source || !changed || changed != source->asUnknown())
		return;
	if(message == kChanged)
		forward(source, kChanged);
	else if(message == kDestroyed || message == 3)
		disconnect();
}

void ValueSocket::forward(Binding::Value* from, int32 message)
{
	if(!from || from != source)
		return;
	// The target or the callback may disconnect, reconnect or release this socket.
	IPtr<ValueSocket> keep(this);
	if(target)
		target->update(from->asUnknown(), message);
	// The target may have disconnected the socket or moved it to another value; the callback must
	// then not hear about the old one.
	if(source == from && callback)
	{
		// The copy keeps the function alive while it runs, since disconnect clears the member.
		Callback call = callback;
		call(from, message);
	}
}

ValueSocket* ValueSocketList::add(Binding::Value* source, CmObject* target, std::string_view name)
{
	entries.push_back({std::string(name), owned(new ValueSocket(source, target))});
	return entries.back().socket.get();
}

Binding::Value* ValueSocketList::find(std::string_view name) const
{
	// The first match ends the search even when its socket has lost its value, so null can also
	// mean a disconnected entry.
	for(const Entry& entry : entries)
		if(entry.name == name)
			return entry.socket->getSource();
	return nullptr;
}

Binding::Value* ValueSocketList::findByTag(int32 tag) const
{
	// Unlike find, this passes over sockets without a value and goes on.
	for(const Entry& entry : entries)
		if(Binding::Value* source = entry.socket->getSource())
			if(source->getTag() == tag)
				return source;
	return nullptr;
}

} // namespace Quillmark::AppUI::Values
