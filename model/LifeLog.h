#pragma once

#include <string>

// The log lines that trace element lives: "Text at 1234 constructed." and the
// like, the number being the object's address.
std::string AddressText(const void* object);
void LogConstructed(const char* className, const void* object);
void LogDestructed(const char* className, const void* object);
