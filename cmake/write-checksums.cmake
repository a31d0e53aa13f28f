# Writes OUTPUT in the form that sha256sum -c reads: for each of FILES (a list), its
# SHA-256 in hex, two spaces and its name without the folder.
# Usage: cmake -DOUTPUT=SHA256SUMS -DFILES="a.exe;b.exe" -P write-checksums.cmake
set(lines "")
foreach(file ${FILES})
  file(SHA256 ${file} hash)
  get_filename_component(name ${file} NAME)
  string(APPEND lines "${hash}  ${name}\n")
endforeach()
file(WRITE ${OUTPUT} "${lines}")
