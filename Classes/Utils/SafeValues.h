#pragma once
// Accessors for values kept away from memory editors. Not kept on this platform:
// the getters give 0 and the setters store nothing.

class SafeValues {
public:
    static int getSafeInt(int key);
    static float getSafeFloat(int key);
    static int getSafeValue(int key);
    static void setSafeInt(int key, int value);
    static void setSafeFloat(int key, float value);
};
