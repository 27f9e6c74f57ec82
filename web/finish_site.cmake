# Run after the game is linked: names the offline cache after a digest of the
# site's files (sw.js from sw.js.in), then writes a gzip copy beside every
# file a server may send compressed (tools/web/serve.sh sends them).
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DGZIP=gzip -P finish_site.cmake
set(site_files index.html velmora.css velmora_page.js velmora.webmanifest velmora.js velmora.wasm velmora.data)
# Already compressed: digested and cached, never gzipped.
set(site_images velmora-64.png velmora-256.png)
set(digests "")
foreach(file ${site_files} ${site_images})
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING "${all}" 0 16 VELMORA_SITE_VERSION)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)

foreach(file ${site_files} sw.js)
  execute_process(COMMAND "${GZIP}" -9 -n -c "${SITE}/${file}"
                  OUTPUT_FILE "${SITE}/${file}.gz.part" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE "${SITE}/${file}.gz.part")
    message(FATAL_ERROR "gzip failed on ${SITE}/${file}")
  endif()
  file(RENAME "${SITE}/${file}.gz.part" "${SITE}/${file}.gz")
endforeach()
