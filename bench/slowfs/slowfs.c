/* slowfs: a folder served read-only, as slowly as a disc or a stick reads.
 *
 * Every read that the kernel asks of this file system is charged the time
 * that the drive would take for it, and this file system sleeps for that
 * long before it answers:
 * - a jump, for a read that does not start where the last one ended (another
 *   file, or another place in the same file): the drive's access time;
 * - every request: the drive's time per command;
 * - every byte: the drive's transfer rate.
 * One request is served at a time (the file system runs single-threaded), as
 * one drive reads one thing at a time. Looking names up, listing folders and
 * reading attributes cost nothing: a drive reads its directories once, and
 * they are small.
 *
 * Within a mount, what the kernel has read of a file stays in its page cache
 * until memory runs short, as it does for a mounted disc (keep_cache); names
 * and attributes are looked up every time (timeouts 0). Nothing is kept
 * between runs: the bench drops the page cache before each run and mounts the
 * tree anew. The kernel reads ahead as much as max_readahead allows, as it
 * does for a drive.
 *
 * At unmount, the account is written to the file named by --account: reads,
 * jumps, bytes, and the time charged in nanoseconds, one "name value" a line.
 * With --trace, every read is written there as it is served: the file's path
 * in the served folder, the offset, the size, and 1 for a jump or 0.
 *
 * usage: slowfs (--profile NAME | --access-ms MS --command-us US --rate BYTES_PER_S)
 *               [--readahead BYTES] [--account FILE] [--trace FILE]
 *               SOURCE MOUNTPOINT [FUSE OPTION...]
 * The profiles, their figures and where these come from: docs/cold-start.md.
 */
#define FUSE_USE_VERSION 35
#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

struct profile {
    const char *name;
    double access_ms;  /* per jump */
    double command_us; /* per request */
    double rate;       /* bytes per second */
};

/* The figures and where they come from: docs/cold-start.md, which keeps in step. */
static const struct profile profiles[] = {
    {"cd24", 80.0, 0.0, 24 * 153600.0},
    {"dvd16", 100.0, 0.0, 16 * 1385000.0},
    {"usb2", 0.0, 500.0, 30e6},
};

static struct {
    int source; /* descriptor of the served folder */
    struct profile drive;
    const char *account;
    FILE *trace;
    unsigned readahead;
    uint64_t last_inode, last_end; /* where the last read ended */
    int have_last;
    uint64_t reads, jumps, bytes, charged_ns;
} fs;

/* The path relative to the served folder: "." for the root. */
static const char *relative(const char *path) {
    while (*path == '/') path++;
    return *path ? path : ".";
}

static void charge(const char *path, uint64_t inode, uint64_t offset, uint64_t size) {
    double seconds = fs.drive.command_us / 1e6 + (double)size / fs.drive.rate;
    int jump = !fs.have_last || inode != fs.last_inode || offset != fs.last_end;
    if (jump) seconds += fs.drive.access_ms / 1e3;
    if (fs.trace) fprintf(fs.trace, "%s %llu %llu %d\n", relative(path), (unsigned long long)offset,
                          (unsigned long long)size, jump);
    uint64_t ns = (uint64_t)(seconds * 1e9 + 0.5);
    fs.reads++;
    fs.jumps += jump;
    fs.bytes += size;
    fs.charged_ns += ns;
    fs.have_last = 1;
    fs.last_inode = inode;
    fs.last_end = offset + size;
    struct timespec left = {(time_t)(ns / 1000000000u), (long)(ns % 1000000000u)};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

static void *slow_init(struct fuse_conn_info *conn, struct fuse_config *cfg) {
    conn->max_readahead = fs.readahead;
    cfg->kernel_cache = 1; /* what was read of a file stays, as for a mounted disc */
    cfg->auto_cache = 0;
    cfg->direct_io = 0; /* programs map their libraries, which needs the page cache */
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->use_ino = 1;
    return NULL;
}

static void slow_destroy(void *data) {
    (void)data;
    if (fs.trace) fclose(fs.trace);
    if (!fs.account) return;
    FILE *out = fopen(fs.account, "w");
    if (!out) return;
    fprintf(out, "reads %llu\njumps %llu\nbytes %llu\ncharged_ns %llu\n", (unsigned long long)fs.reads,
            (unsigned long long)fs.jumps, (unsigned long long)fs.bytes, (unsigned long long)fs.charged_ns);
    fclose(out);
}

static int slow_getattr(const char *path, struct stat *st, struct fuse_file_info *fi) {
    (void)fi;
    if (fstatat(fs.source, relative(path), st, AT_SYMLINK_NOFOLLOW) != 0) return -errno;
    st->st_mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    return 0;
}

static int slow_readlink(const char *path, char *buffer, size_t size) {
    ssize_t length = readlinkat(fs.source, relative(path), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = '\0';
    return 0;
}

static int slow_open(const char *path, struct fuse_file_info *fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    int fd = openat(fs.source, relative(path), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return -errno;
    fi->fh = (uint64_t)fd;
    fi->keep_cache = 1;
    return 0;
}

static int slow_read(const char *path, char *buffer, size_t size, off_t offset, struct fuse_file_info *fi) {
    (void)path;
    ssize_t got = pread((int)fi->fh, buffer, size, offset);
    if (got < 0) return -errno;
    struct stat st;
    if (fstat((int)fi->fh, &st) != 0) return -errno;
    if (got > 0) charge(path, (uint64_t)st.st_ino, (uint64_t)offset, (uint64_t)got);
    return (int)got;
}

static int slow_release(const char *path, struct fuse_file_info *fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int slow_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset,
                        struct fuse_file_info *fi, enum fuse_readdir_flags flags) {
    (void)offset;
    (void)fi;
    (void)flags;
    int fd = openat(fs.source, relative(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -errno;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        int error = errno;
        close(fd);
        return -error;
    }
    for (struct dirent *entry; (entry = readdir(dir)) != NULL;)
        if (fill(buffer, entry->d_name, NULL, 0, 0)) break;
    closedir(dir);
    return 0;
}

static const struct fuse_operations operations = {
    .init = slow_init,
    .destroy = slow_destroy,
    .getattr = slow_getattr,
    .readlink = slow_readlink,
    .open = slow_open,
    .read = slow_read,
    .release = slow_release,
    .readdir = slow_readdir,
};

static int usage(void) {
    fprintf(stderr,
            "usage: slowfs (--profile cd24|dvd16|usb2 | --access-ms MS --command-us US --rate BYTES_PER_S)\n"
            "              [--readahead BYTES] [--account FILE] [--trace FILE]\n"
            "              SOURCE MOUNTPOINT [FUSE OPTION...]\n");
    return 2;
}

int main(int argc, char *argv[]) {
    int i = 1, given = 0;
    fs.readahead = 128 * 1024; /* what Linux reads ahead on a CD or DVD drive */
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        const char *option = argv[i], *value = argv[i + 1];
        if (strcmp(option, "--profile") == 0) {
            size_t k = 0;
            while (k < sizeof profiles / sizeof profiles[0] && strcmp(profiles[k].name, value) != 0) k++;
            if (k == sizeof profiles / sizeof profiles[0]) return usage();
            fs.drive = profiles[k];
            given |= 7;
        } else if (strcmp(option, "--access-ms") == 0) {
            fs.drive.access_ms = atof(value);
            given |= 1;
        } else if (strcmp(option, "--command-us") == 0) {
            fs.drive.command_us = atof(value);
            given |= 2;
        } else if (strcmp(option, "--rate") == 0) {
            fs.drive.rate = atof(value);
            given |= 4;
        } else if (strcmp(option, "--readahead") == 0) {
            fs.readahead = (unsigned)strtoul(value, NULL, 10);
        } else if (strcmp(option, "--account") == 0) {
            fs.account = value;
        } else if (strcmp(option, "--trace") == 0) {
            fs.trace = fopen(value, "w");
            if (!fs.trace) {
                perror(value);
                return 1;
            }
            setvbuf(fs.trace, NULL, _IOLBF, 0);
        } else {
            return usage();
        }
    }
    if (given != 7 || fs.drive.rate <= 0 || argc - i < 2) return usage();
    fs.source = open(argv[i], O_RDONLY | O_DIRECTORY);
    if (fs.source < 0) {
        perror(argv[i]);
        return 1;
    }
    /* The account file's name is kept as given: make it absolute, since the daemon may change folder. */
    static char account[4096];
    if (fs.account && fs.account[0] != '/') {
        char here[2048];
        if (!getcwd(here, sizeof here)) return 1;
        snprintf(account, sizeof account, "%s/%s", here, fs.account);
        fs.account = account;
    }
    /* FUSE's own arguments: the mount point, single-threaded, read-only, and what follows. */
    char **args = calloc((size_t)(argc - i) + 6, sizeof *args);
    int n = 0;
    args[n++] = argv[0];
    args[n++] = argv[i + 1];
    args[n++] = "-s";
    args[n++] = "-o";
    args[n++] = "ro,default_permissions,fsname=slowfs";
    for (int k = i + 2; k < argc; k++) args[n++] = argv[k];
    return fuse_main(n, args, &operations, NULL);
}
