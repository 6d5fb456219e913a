#pragma once
// What the user is told when the map the program carries cannot be read: in
// the first line what happened and what to do, in the second the technical
// cause. A viewer without its map has nothing to show, so the program ends
// after the message instead of opening an empty window that looks loaded.

#include <exception>

#include <QString>

namespace orvix {

// File: the name of the program file that carries the map; empty when unknown.
QString MapLoadFailureText(const std::exception_ptr& error, const QString& file);

// The name of the running program's file as the user knows it.
QString OwnMapFileName();

}  // namespace orvix
