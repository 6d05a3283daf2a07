// Keeps a library non-empty while its modules are being written.
namespace pv {
int library_anchor = 0;
}
