// Run-time class information for the log's events, which are no QObjects: a class's name and its
// base, enough to ask an event what it is and whether it is a kind of some class. Nothing is
// created by name. (QObject classes have Qt's meta-object for this.)
#pragma once

#include <string_view>

struct RuntimeClass {
    std::string_view className;
    const RuntimeClass *base; // null for a root class

    bool IsDerivedFrom(const RuntimeClass *other) const
    {
        for (const RuntimeClass *c = this; c; c = c->base) {
            if (c == other)
                return true;
        }
        return false;
    }
};

// In a class body: declares the class's own information and the virtual query.
#define HW_DECLARE_RUNTIME_CLASS(Class)                                                          \
public:                                                                                          \
    static const ::RuntimeClass kRuntimeClass;                                                   \
    const ::RuntimeClass *GetRuntimeClass() const override { return &Class::kRuntimeClass; }     \
                                                                                                 \
private:

// For a root class, whose query is introduced rather than overridden.
#define HW_DECLARE_RUNTIME_ROOT(Class)                                                           \
public:                                                                                          \
    static const ::RuntimeClass kRuntimeClass;                                                   \
    virtual const ::RuntimeClass *GetRuntimeClass() const { return &Class::kRuntimeClass; }      \
    bool IsKindOf(const ::RuntimeClass *c) const { return GetRuntimeClass()->IsDerivedFrom(c); } \
                                                                                                 \
private:

// In one source file: names the class and its base (or nullptr for a root).
#define HW_IMPLEMENT_RUNTIME_CLASS(Class, BaseInfo)                                              \
    const ::RuntimeClass Class::kRuntimeClass{#Class, BaseInfo};
