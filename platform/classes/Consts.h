#pragma once

// The class framework's message texts, kept in its wording; "%s" and "%d" are filled in with Format.
namespace vcl::msg {

inline constexpr const char* InvalidName = "'%s' is not a valid component name";
inline constexpr const char* DuplicateName = "A component named %s already exists";
inline constexpr const char* ClassNotFound = "Class %s not found";
inline constexpr const char* DuplicateClass = "A class named %s already exists";
inline constexpr const char* InvalidProperty = "Invalid property value";
inline constexpr const char* UnknownProperty = "Property %s does not exist";
inline constexpr const char* ReadOnlyProperty = "Property %s is read-only";
inline constexpr const char* PropertyTypeError = "Property %s is not of type %s";

} // namespace vcl::msg
