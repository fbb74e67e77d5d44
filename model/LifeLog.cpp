/*
 * Logs an element's construction and destruction with its address as a decimal number, which lets
 * the two lines be paired; their text is built only while the log is on.
 */
#include "model/LifeLog.h"

#include "platform/Log.h"

#include <cstdint>

std::string AddressText(const void* object) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(object));
}

void LogConstructed(const char* className, const void* object) {
    if (platform::LogIsOn())
        platform::WriteLog(std::string(className) + " at " + AddressText(object) + " constructed.");
}

void LogDestructed(const char* className, const void* object) {
    if (platform::LogIsOn())
        platform::WriteLog(std::string(className) + " at " + AddressText(object) + " destructed.");
}
