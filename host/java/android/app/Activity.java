package android.app;

/** Desktop stand-in for the platform activity: the window the game runs in. */
public class Activity {
    private volatile float density = 2.0f;

    /** Pixels per density-independent pixel of the desktop window. */
    public float getDensity() {
        return density;
    }

    public void setDensity(float density) {
        this.density = density;
    }

    @Override
    public String toString() {
        return getClass().getSimpleName() + "[desktop]";
    }
}
