# The hello scene: a turntable spins, and a marker's flash lives for half a second.
set Cash 100
expect-store Cash 100
expect-shown World/Marker/Flash true
expect-shown Hidden false
wait 1.0
expect-field World/Turntable Spinner degreesPerSecond [0,90,0]
expect-field World/Marker Spinner degreesPerSecond [0,0,180]
echo "one second in, and Cash is still" 100
print-store Cash
