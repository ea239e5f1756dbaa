/* Read before every C++ source of an x86_64-linux-musl build (x86_64-linux-musl.cmake): the host
 * compiler's C++ headers test the version of the host's own C library with __GLIBC_PREREQ, which
 * the second C library does not define. No version of that library is there: every test is 0. */
#ifndef __GLIBC_PREREQ
#define __GLIBC_PREREQ(major, minor) 0
#endif
