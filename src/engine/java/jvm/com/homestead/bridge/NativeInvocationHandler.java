package com.homestead.bridge;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Routes every call on a proxy interface to the native object behind {@code handle}.
 * The native side keeps that object alive until this handler is collected.
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private static final Cleaner CLEANER = Cleaner.create();

    private final long handle;
    private final String iface;

    private NativeInvocationHandler(long handle, String iface) {
        this.handle = handle;
        this.iface = iface;
        final long h = handle;
        CLEANER.register(this, () -> release0(h));
    }

    /** Builds a proxy for {@code iface} whose calls reach native handle {@code handle}. */
    public static Object create(long handle, Class<?> iface) {
        ClassLoader loader = iface.getClassLoader();
        if (loader == null) {
            loader = NativeInvocationHandler.class.getClassLoader();
        }
        return Proxy.newProxyInstance(loader, new Class<?>[] {iface},
                new NativeInvocationHandler(handle, iface.getName()));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                case "toString": return iface + "@native" + handle;
                default: return null;
            }
        }
        Object r = invoke0(handle, method.getName(), args == null ? new Object[0] : args);
        Class<?> rt = method.getReturnType();
        if (r == null && rt.isPrimitive() && rt != void.class) {
            if (rt == boolean.class) return false;
            if (rt == int.class) return 0;
            if (rt == long.class) return 0L;
            if (rt == float.class) return 0f;
            if (rt == double.class) return 0d;
            if (rt == short.class) return (short) 0;
            if (rt == byte.class) return (byte) 0;
            if (rt == char.class) return (char) 0;
        }
        return r;
    }

    /** Stack trace text of {@code t}, for the native side's error log. */
    public static String describe(Throwable t) {
        StringWriter w = new StringWriter();
        t.printStackTrace(new PrintWriter(w));
        return w.toString();
    }

    private static native Object invoke0(long handle, String method, Object[] args);

    private static native void release0(long handle);
}
