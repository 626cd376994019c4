package org.voidmantle.host;

/** The host's renderer: hands the first drawing surface's size to the game's library. */
public class VoidmantleRenderer {
    /** The game's native library, as System.loadLibrary names it. */
    public static final String LIBRARY = "vm_jni";

    public static void loadLibrary() {
        System.loadLibrary(LIBRARY);
    }

    /** Starts the game the first time; a re-created surface starts nothing again. */
    public native void nativeInit(int width, int height);
}
