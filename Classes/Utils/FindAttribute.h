#pragma once
// Reads one attribute from the list an XML start-of-element callback receives:
// name, value, name, value, ..., ended by a null name.

// The value of the first attribute called exactly `name`, or null.
const char* findAttribute(const char* name, const char** attributes);
