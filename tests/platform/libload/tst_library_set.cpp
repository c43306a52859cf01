/*
 * Checks that shared libraries are opened at run time, on first use, and that a failure names its
 * cause. A LazyApi pairs library files with a resolver that fills a struct of function pointers;
 * load() reports failure through a null result and a text, while get() throws. The failure paths
 * use a small struct over the maths library. The last test reads the process's memory map to see
 * when the real libraries arrive, so the order of its steps matters.
 */
#include <QFile>
#include <QTest>

#include <stdexcept>

#include "libload/crypto_api.h"
#include "libload/ffmpeg_api.h"
#include "libload/gif_api.h"
#include "libload/imagequant_api.h"
#include "libload/library_set.h"
#include "libload/mpv_api.h"
#include "libload/pipewire_api.h"

using tandrel::LazyApi;
using tandrel::LibrarySet;

namespace {

struct MathApi {
    double (*cos)(double) = nullptr;
    // Stands for a function that the library doesn't export, so resolving it has to fail.
    double (*missing)() = nullptr;
};

void resolveCos(LibrarySet& libraries, MathApi& api) { libraries.resolve(api.cos, "cos"); }

// The first lookup succeeds on purpose: one unresolved name must fail the whole API even when
// others were found.
void resolveMissing(LibrarySet& libraries, MathApi& api) {
    libraries.resolve(api.cos, "cos");
    libraries.resolve(api.missing, "tandrel_no_such_function");
}

// Linux lists each mapped file of the process here. Matching part of the name accepts any version
// suffix, such as "libmpv.so.2". A list that can't be opened counts as not mapped.
bool mapped(const char* fileNamePart) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileNamePart);
}

}  // namespace

class LibrarySetTest : public QObject {
    Q_OBJECT
  private slots:
    void resolvesFunctions() {
        const LazyApi<MathApi> math("the maths library", {"libm.so.6"}, &resolveCos);
        QString error;
        const MathApi* api = math.load(&error);
        QVERIFY2(api != nullptr, qPrintable(error));
        QCOMPARE(api->cos(0.0), 1.0);
        // get() hands out the same resolved functions that load() did.
        QVERIFY(math.get().cos == api->cos);
    }

    void failuresSayWhat_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("withMissingFunction");
        QTest::addColumn<QString>("named");
        QTest::newRow("no such library") << QStringList{"libtandrel-absent.so.9"} << false
                                         << "libtandrel-absent.so.9";
        // The first library opens and the second doesn't, so the set as a whole fails and the
        // error names the missing file.
        QTest::newRow("a later library absent")
            << QStringList{"libm.so.6", "libtandrel-absent.so.9"} << false
            << "libtandrel-absent.so.9";
        QTest::newRow("no such function")
            << QStringList{"libm.so.6"} << true << "tandrel_no_such_function";
    }
    void failuresSayWhat() {
        QFETCH(QStringList, files);
        QFETCH(bool, withMissingFunction);
        QFETCH(QString, named);
        // The byte arrays own the characters that constData() points to, so they are declared
        // before the LazyApi and outlive it. For a single file, value(1) gives an empty string
        // that is left unused.
        const QByteArray first = files.value(0).toUtf8();
        const QByteArray second = files.value(1).toUtf8();
        const auto resolve = withMissingFunction ? &resolveMissing : &resolveCos;
        const LazyApi<MathApi> math =
            files.size() == 1 ? LazyApi<MathApi>("the maths library", {first.constData()}, resolve)
                              : LazyApi<MathApi>("the maths library",
                                                 {first.constData(), second.constData()}, resolve);
        QString error;
        QCOMPARE(math.load(&error), nullptr);
        QVERIFY2(error.startsWith("the maths library could not be loaded: "), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // After a failed load(), get() fails as well instead of returning a partly filled struct.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, math.get());
    }

    // The media libraries and libcrypto stay out of a process until it plays, records or
    // encrypts: a screenshot preview starts without mapping them. (This binary links the whole
    // application.)
    void librariesOpenOnFirstUse() {
        // These checks come first because a library, once opened, would no longer show that it had
        // been absent. The tests above ask only for the maths library and a file that doesn't
        // exist.
        QVERIFY(!mapped("libcrypto.so"));
        QVERIFY(!mapped("libmpv.so"));
        QVERIFY(!mapped("libavformat.so"));
        QVERIFY(!mapped("libavdevice.so"));
        QVERIFY(!mapped("libpipewire-0.3.so"));
        QVERIFY(!mapped("libimagequant.so"));
        QVERIFY(!mapped("libgif.so"));

        // A single call through the accessor is enough to open libcrypto, and it must not bring
        // FFmpeg along.
        QVERIFY(tandrel::crypto().EVP_aes_256_cbc() != nullptr);
        QVERIFY(mapped("libcrypto.so"));
        QVERIFY(!mapped("libavformat.so"));

        QString error;
        const tandrel::FfmpegApi* ffmpeg = tandrel::loadFfmpeg(&error);
        QVERIFY2(ffmpeg != nullptr, qPrintable(error));
        QVERIFY(mapped("libavdevice.so"));
        // AVERROR turns a system error number into FFmpeg's negative form, so this text shows that
        // the loaded functions really work.
        QCOMPARE(tandrel::ffmpegErrorText(AVERROR(ENOENT)), QString("No such file or directory"));
        QVERIFY(!mapped("libmpv.so"));

        // Loaded after FFmpeg because libmpv itself depends on the FFmpeg libraries; the other
        // order would map them before their own loader was tried.
        const tandrel::MpvApi* mpv = tandrel::loadMpv(&error);
        QVERIFY2(mpv != nullptr, qPrintable(error));
        QVERIFY(mapped("libmpv.so"));
        // The throwing accessor and the loader share one function table, hence the comparison of
        // addresses.
        QCOMPARE(&tandrel::mpv(), mpv);

        const tandrel::PipeWireApi* pipeWire = tandrel::loadPipeWire(&error);
        QVERIFY2(pipeWire != nullptr, qPrintable(error));
        QVERIFY(mapped("libpipewire-0.3.so"));

        // The GIF export's palettes and file.
        const tandrel::ImagequantApi* imagequant = tandrel::loadImagequant(&error);
        QVERIFY2(imagequant != nullptr, qPrintable(error));
        QVERIFY(mapped("libimagequant.so"));
        QVERIFY(imagequant->liq_attr_create != nullptr);
        const tandrel::GifApi* gif = tandrel::loadGif(&error);
        QVERIFY2(gif != nullptr, qPrintable(error));
        QVERIFY(mapped("libgif.so"));
        QCOMPARE(QString::fromUtf8(gif->GifErrorString(D_GIF_ERR_NOT_GIF_FILE)),
                 QString("Data is not in GIF format"));
    }
};

QTEST_GUILESS_MAIN(LibrarySetTest)
#include "tst_library_set.moc"
